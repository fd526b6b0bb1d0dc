// Modal dialogs from templates: opening, centring, OK/Cancel paths and the data exchange helpers.
#include "Dialog.h"

#include "DialogData.h"
#include "FixedSizeWindow.h"
#include "MessageBox.h"
#include "Resource.h"
#include "TitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

// Runs template-built modal dialogs and moves values between their members and controls. DoModal
// makes sure the controls exist, lets OnInitDialog fill them, places the window and stays in exec
// until the dialog ends. Each UpdateData call hands one CDataExchange to DoDataExchange, and the
// DDX_ and DDV_ helpers share its direction, last control and failure flag; OnOK ends the dialog
// only if that run did not fail. Qt's accept and reject are routed to OnOK and OnCancel, so
// overrides of those two also see Enter and Esc.
CDataExchange::CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{}

QWidget* CDataExchange::PrepareCtrl(int nId)
{
    m_idLastControl = nId;
    m_bEditLastControl = false;
    return m_pDlgWnd->GetDlgItem(nId);
}

QLineEdit* CDataExchange::PrepareEditCtrl(int nId)
{
    m_idLastControl = nId;
    m_bEditLastControl = true;
    return qobject_cast<QLineEdit*>(m_pDlgWnd->GetDlgItem(nId));
}

void CDataExchange::Fail()
{
    // Set before the lookup, so the run counts as failed even when the control does not exist.
    m_bFailed = true;
    QWidget* pCtrl = m_pDlgWnd->GetDlgItem(m_idLastControl);
    if (pCtrl == nullptr)
        return;
    pCtrl->setFocus(Qt::OtherFocusReason);
    if (auto* pEdit = qobject_cast<QLineEdit*>(pCtrl); pEdit != nullptr && m_bEditLastControl)
        pEdit->selectAll();
}

CDialog::CDialog(int nIDTemplate, QWidget* pParent) : CDialog(nIDTemplate, pParent, false)
{}

CDialog::CDialog(int nIDTemplate, QWidget* pParent, bool bDeferControls)
    : QDialog(pParent), m_pTemplate(FindDialogTemplate(nIDTemplate))
{
    // Caption, system menu and close box; a fixed modal frame without resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // An unknown template id leaves a bare dialog without controls, for which DoModal returns -1.
    if (m_pTemplate == nullptr)
        return;
    setWindowTitle(QString::fromStdString(m_pTemplate->strCaption));
    setFont(CTemplateWidgets::TemplateFont(*m_pTemplate));
    setFixedSize(CTemplateWidgets::TemplateSizePx(*m_pTemplate));
    HonourMaximize(this);
    if (!bDeferControls)
        CreateControls();
}

CDialog::~CDialog() = default;

void CDialog::CreateControls()
{
    // The constructor, DoModal and the control lookups all come through here. Without the
    // IsCreated check a second call would connect the buttons again, and one click would run OnOK
    // twice.
    if (m_pTemplate == nullptr || m_widgets.IsCreated())
        return;
    m_widgets.Create(this, *m_pTemplate);
    if (QAbstractButton* pOk = m_widgets.GetButton(IDOK))
        connect(pOk, &QAbstractButton::clicked, this, [this] { OnOK(); });
    if (QAbstractButton* pCancel = m_widgets.GetButton(IDCANCEL))
        connect(pCancel, &QAbstractButton::clicked, this, [this] { OnCancel(); });
}

int CDialog::DoModal()
{
    if (m_pTemplate == nullptr || isVisible())
        return -1;
    CreateControls();
    QWidget* pOwner = FindOwner();
    if (!OnInitDialog())
        return -1;
    UseOwnTitleBar(this);
    CentreOver(pOwner);
    if (pOwner != nullptr && parentWidget() == nullptr) {
        // Keep the dialog in front of its owner without making it the owner's child object.
        winId();
        // windowHandle is null until the native window exists, so the winId call has to come
        // first.
        if (QWindow* pWindow = windowHandle())
            pWindow->setTransientParent(pOwner->windowHandle());
    }
    const int nResult = exec();
    // Anything that closed the dialog other than OK counts as Cancel.
    return nResult == IDOK ? IDOK : IDCANCEL;
}

bool CDialog::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

QWidget* CDialog::GetDlgItem(int nId) const
{
    return GetTemplateWidgets().GetDlgItem(nId);
}

QAbstractButton* CDialog::GetButton(int nId) const
{
    return GetTemplateWidgets().GetButton(nId);
}

CTemplateWidgets& CDialog::GetTemplateWidgets()
{
    CreateControls();
    return m_widgets;
}

const CTemplateWidgets& CDialog::GetTemplateWidgets() const
{
    // Building the controls on first use does not change what the dialog is, only when it is made.
    return const_cast<CDialog*>(this)->GetTemplateWidgets();
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/)
{}

bool CDialog::OnInitDialog()
{
    UpdateData(false);
    if (QWidget* pFirst = GetTemplateWidgets().GetFirstTabStop())
        pFirst->setFocus(Qt::TabFocusReason);
    return true;
}

void CDialog::OnOK()
{
    if (UpdateData(true))
        EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // Goes to QDialog::done directly: accept and reject are overridden to call OnOK and OnCancel,
    // which would lead back here without end.
    QDialog::done(nResult);
}

void CDialog::accept()
{
    OnOK();
}

void CDialog::reject()
{
    OnCancel();
}

// Tries the parent's window, then the active window, then a visible main window. On null, DoModal
// sets no transient parent and CentreOver uses the primary screen's work area.
QWidget* CDialog::FindOwner() const
{
    if (QWidget* pParent = parentWidget())
        return pParent->window();
    QWidget* pActive = QApplication::activeWindow();
    if (pActive != nullptr && pActive != this)
        return pActive;
    // No active window (e.g. headless): the visible main window, if there is one.
    for (QWidget* pTop : QApplication::topLevelWidgets()) {
        if (pTop != this && pTop->isVisible() && qobject_cast<QMainWindow*>(pTop) != nullptr)
            return pTop;
    }
    return nullptr;
}

void CDialog::CentreOver(QWidget* pOwner)
{
    QScreen* pScreen = pOwner != nullptr ? pOwner->screen() : QApplication::primaryScreen();
    const QRect rcWork = pScreen != nullptr ? pScreen->availableGeometry() : QRect();
    QRect rcOver =
        pOwner != nullptr && pOwner->isVisible() && !pOwner->isMinimized() ? pOwner->frameGeometry() : rcWork;
    if (rcOver.isEmpty())
        return;
    // Our frame is unknown until first shown; the owner's frame is the best guess for it.
    QSize frame = frameGeometry().size();
    // Adds the owner's frame margins to our client size: if the owner's frame is 8 wider and 30
    // higher than its contents, a 300 x 200 dialog counts as 308 x 230.
    if (!testAttribute(Qt::WA_WState_Created) && pOwner != nullptr && pOwner->isVisible())
        frame = size() + (pOwner->frameGeometry().size() - pOwner->geometry().size());
    QRect rc(QPoint(0, 0), frame);
    rc.moveCenter(rcOver.center());
    // Stay on the screen even when the owner hangs off its edge.
    if (!rcWork.isEmpty()) {
        if (rc.right() > rcWork.right())
            rc.moveRight(rcWork.right());
        if (rc.bottom() > rcWork.bottom())
            rc.moveBottom(rcWork.bottom());
        // Left and top are corrected last so that they win when the dialog is larger than the work
        // area. With a work area from 0 to 799 and a width of 900, the right edge step puts the
        // left edge at -100, and this one brings it back to 0.
        if (rc.left() < rcWork.left())
            rc.moveLeft(rcWork.left());
        if (rc.top() < rcWork.top())
            rc.moveTop(rcWork.top());
    }
    move(rc.topLeft());
}

void DDX_Radio(CDataExchange* pDX, int nIDFirst, int& value)
{
    if (pDX->m_bFailed)
        return;
    pDX->PrepareCtrl(nIDFirst);
    CTemplateWidgets& widgets = pDX->m_pDlgWnd->GetTemplateWidgets();
    if (pDX->m_bSaveAndValidate)
        value = widgets.GetRadioGroupCheck(nIDFirst);
    else
        widgets.SetRadioGroupCheck(nIDFirst, value);
}

void DDX_Text(CDataExchange* pDX, int nId, uint32_t& value)
{
    if (pDX->m_bFailed)
        return;
    QLineEdit* pEdit = pDX->PrepareEditCtrl(nId);
    // A missing edit control leaves value alone and does not fail the run.
    if (pEdit == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        pEdit->setText(QString::fromStdString(TallyText(value)));
        return;
    }
    // Parsed into a local, so a text that is turned down leaves the member as it was.
    uint32_t n = 0;
    if (!ParseUnsigned(pEdit->text().toStdString(), n)) {
        ShowMessageBox(pDX->m_pDlgWnd, QString::fromStdString(NotUnsignedText()), true);
        pDX->Fail();
        return;
    }
    value = n;
}

// Takes no control id: a failure goes to the control prepared last, so the call belongs right
// after the DDX_Text of the same value. Both limits are allowed: with 1 and 10, 10 passes and 11
// fails.
void DDV_MinMaxUInt(CDataExchange* pDX, uint32_t value, uint32_t minVal, uint32_t maxVal)
{
    if (pDX->m_bFailed || !pDX->m_bSaveAndValidate)
        return;
    if (value >= minVal && value <= maxVal)
        return;
    ShowMessageBox(pDX->m_pDlgWnd, QString::fromStdString(OutOfRangeText(minVal, maxVal)), true);
    pDX->Fail();
}
