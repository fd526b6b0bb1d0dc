// The board view: Qt's events into the board's input, the board's requests carried out by the widget.
#include "DovetarnView.h"

#include "BoardAccessible.h"
#include "DialogTemplates.h"
#include "GdiQt.h"
#include "MessageBox.h"
#include "ProfileStore.h"
#include "Resource.h"
#include "Strings.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <climits>
#include <ctime>

CDovetarnView::CDovetarnView(QWidget* pParent)
    : QWidget(pParent),
      CBoardView(std::make_unique<CProfileStore>(), LoadBitmapResource, static_cast<unsigned>(std::time(nullptr)))
{
    // Before anything asks for the view's accessible interface, so that the board's is the one cached.
    CBoardAccessible::InstallFactory();
    m_pAccess = std::make_unique<CBoardAccessibility>(this, this);
    // Focus by click or Tab; the form's buttons follow the board in the tab order.
    setFocusPolicy(Qt::StrongFocus);
    // The form's controls exist from creation; the data exchange binds them at the initial update.
    m_form.Create(this, *FindDialogTemplate(IDD_BOARD_FORM));
    // Never smaller than the form, so painting and clicks always share unscrolled coordinates.
    setMinimumSize(GetFormSize());
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_dlgOption.SetSpeed(GetSpeed());
}

CDovetarnView::~CDovetarnView()
{
    StopTicks();
}

void CDovetarnView::DoDataExchange()
{
    m_btnGiveUp = GetButton(IDC_GIVE_UP);
    m_btnRemove = GetButton(IDC_REMOVE);
    m_btnComputerStart = GetButton(IDC_COMPUTER_START);
    // Bound once: a later initial update only starts a new game.
    if (m_btnGiveUp)
        connect(m_btnGiveUp, &QPushButton::clicked, this, [this] { OnCommand(IDC_GIVE_UP); });
    if (m_btnRemove)
        connect(m_btnRemove, &QPushButton::clicked, this, [this] { OnCommand(IDC_REMOVE); });
    if (m_btnComputerStart)
        connect(m_btnComputerStart, &QPushButton::clicked, this, [this] { OnCommand(IDC_COMPUTER_START); });
}

QPushButton* CDovetarnView::GetButton(int nId) const
{
    return qobject_cast<QPushButton*>(m_form.GetButton(nId));
}

void CDovetarnView::OnInitialUpdate()
{
    if (IsLaidOut()) {
        StartNewGame();
        return;
    }
    DoDataExchange();
    update();

    QWidget* pFrame = window();
    if (pFrame != this && pFrame->layout())
        pFrame->layout()->activate();
    ResizeParentToFit();
    SetUpBoard(pFrame != this ? pFrame->width() : width());
}

// Shrinks the main window, top-left corner kept, wherever the view is larger than the form.
void CDovetarnView::ResizeParentToFit()
{
    QWidget* pFrame = window();
    if (pFrame == this)
        return;
    const QSize form = GetFormSize();
    const int nShrinkX = std::max(0, width() - form.width());
    const int nShrinkY = std::max(0, height() - form.height());
    const QSize frameSize(pFrame->width() - nShrinkX, pFrame->height() - nShrinkY);
    pFrame->setFixedSize(frameSize);
    if (pFrame->layout())
        pFrame->layout()->activate();
}

void CDovetarnView::paintEvent(QPaintEvent*)
{
    // The board is finished in its back buffer and reaches the screen in one piece.
    const CBitmap& bmpBack = PaintBackBuffer();
    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(bmpBack));
}

void CDovetarnView::mousePressEvent(QMouseEvent* pEvent)
{
    // The keyboard cursor is for keyboard play only: any click puts it away.
    ShowCursor(false);
    if (pEvent->button() == Qt::LeftButton)
        OnLButtonDown(pEvent->position().toPoint());
    else if (pEvent->button() == Qt::RightButton)
        OnRButtonDown();
    else
        QWidget::mousePressEvent(pEvent);
}

// The second press of a double click comes as a double click; the first press has already acted,
// so a quick double click on a piece selects it rather than toggling it back.
void CDovetarnView::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    pEvent->accept();
}

void CDovetarnView::timerEvent(QTimerEvent*)
{
    OnTimer();
}

QRect CDovetarnView::GetCursorOutline() const
{
    const CRect rc = CBoardView::GetCursorOutline();
    return {rc.left, rc.top, rc.Width(), rc.Height()};
}

void CDovetarnView::InvalidateBoard(const CRect* pRect)
{
    if (pRect)
        update(QRect(pRect->left, pRect->top, pRect->Width(), pRect->Height()));
    else
        update();
}

void CDovetarnView::EnableButton(int nId, bool bEnable)
{
    if (QPushButton* pButton = GetButton(nId))
        pButton->setEnabled(bEnable);
}

bool CDovetarnView::StartTicks(uint32_t nPeriodMs)
{
    StopTicks();
    m_nTimerId = startTimer(static_cast<int>(std::min<uint32_t>(nPeriodMs, INT_MAX)));
    return m_nTimerId != 0;
}

void CDovetarnView::StopTicks()
{
    if (m_nTimerId != 0) {
        killTimer(m_nTimerId);
        m_nTimerId = 0;
    }
}

void CDovetarnView::DoMessageBox(const std::string& strText, bool bWarning)
{
    ShowMessageBox(this, QString::fromStdString(strText), QString::fromUtf8(STR_APP_TITLE), bWarning);
}

void CDovetarnView::WarningBeep()
{
    QApplication::beep();
    emit warningBeeped();
}

void CDovetarnView::QueueBoardChange()
{
    QMetaObject::invokeMethod(
        this, [this] { NoteQueuedChange(); }, Qt::QueuedConnection);
}

void CDovetarnView::OnSettingWritten(const char* pszEntry, int32_t nValue)
{
    emit settingWritten(QString::fromUtf8(pszEntry), nValue);
}

void CDovetarnView::OnStoreNoticeShown(const std::string& strText)
{
    emit storeFailureTold(QString::fromStdString(strText));
}
