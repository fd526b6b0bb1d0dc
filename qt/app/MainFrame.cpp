// The main window: fixed size, menu, accelerators, status bar with lock-key indicators, the board view inside.
#include "MainFrame.h"

#include "Document.h"
#include "DovetarnApp.h"
#include "DialogTemplates.h"
#include "DovetarnView.h"
#include "FixedSizeWindow.h"
#include "FrameMetrics.h"
#include "LockKeys.h"
#include "MenuTemplate.h"
#include "MessagePane.h"
#include "OptionDlg.h"
#include "ResultsDlg.h"
#include "Resource.h"
#include "Strings.h"
#include "TemplateWidgets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace {

// An accelerator of the table as Qt takes it.
QKeyCombination KeysOf(const CAccelTemplate& accel)
{
    Qt::KeyboardModifiers mods;
    if (accel.fVirt & ACCEL_CONTROL)
        mods |= Qt::ControlModifier;
    if (accel.fVirt & ACCEL_SHIFT)
        mods |= Qt::ShiftModifier;
    if (accel.fVirt & ACCEL_ALT)
        mods |= Qt::AltModifier;
    Qt::Key key = Qt::Key_unknown;
    switch (accel.nKey) {
    case ACCEL_KEY_BACK:
        key = Qt::Key_Backspace;
        break;
    case ACCEL_KEY_INSERT:
        key = Qt::Key_Insert;
        break;
    case ACCEL_KEY_DELETE:
        key = Qt::Key_Delete;
        break;
    case ACCEL_KEY_F6:
        key = Qt::Key_F6;
        break;
    default:
        // Letters: the virtual key of a letter is its capital, as Qt's key code is.
        key = static_cast<Qt::Key>(accel.nKey);
        break;
    }
    return QKeyCombination(mods, key);
}

struct Indicator {
    int nId;
    LOCK_KEY nKey;
    const char* pszText;
};

const Indicator INDICATORS[] = {
    {ID_INDICATOR_CAPS, LOCK_CAPS, STR_INDICATOR_CAPS},
    {ID_INDICATOR_NUM, LOCK_NUM, STR_INDICATOR_NUM},
    {ID_INDICATOR_SCRL, LOCK_SCROLL, STR_INDICATOR_SCRL},
};

// Several styles (Fusion among them) mark a menu-bar title only while its menu is open. The menu bar
// left in keyboard mode (a tap of Alt, or Escape out of a menu) holds the keyboard too: the title
// that has it gets the same mark, as desktop menu bars show it.
class CMenuBarStyle : public QProxyStyle {
public:
    explicit CMenuBarStyle(const QString& strBase) : QProxyStyle(strBase) {}

    void drawControl(ControlElement nElement, const QStyleOption* pOption, QPainter* pPainter,
                     const QWidget* pWidget) const override
    {
        const auto* pItem = qstyleoption_cast<const QStyleOptionMenuItem*>(pOption);
        if (nElement == CE_MenuBarItem && pItem != nullptr && pWidget != nullptr && pWidget->hasFocus() &&
            (pItem->state & State_Selected) && !(pItem->state & State_Sunken)) {
            QStyleOptionMenuItem item = *pItem;
            item.state |= State_Sunken;
            QProxyStyle::drawControl(nElement, &item, pPainter, pWidget);
            return;
        }
        QProxyStyle::drawControl(nElement, pOption, pPainter, pWidget);
    }
};

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    qApp->removeEventFilter(this);
}

bool CMainFrame::PreCreateWindow()
{
    // Caption, system menu and minimize box only: no resizing border, no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(STR_APP_TITLE));

    const QScreen* pScreen = QGuiApplication::primaryScreen();
    const QSize screen = pScreen ? pScreen->geometry().size() : QSize(FRAME_WIDTH, FRAME_HEIGHT);
    resize(FRAME_WIDTH, FRAME_HEIGHT);
    const auto [x, y] = FrameOrigin(screen.width(), screen.height());
    move(x, y);
    return true;
}

int CMainFrame::OnCreate()
{
    m_pView = new CDovetarnView(this);
    setCentralWidget(m_pView);
    m_pCommands = std::make_unique<CShellCommands>(*m_pView, *this);
    // The board keeps its size when a compositor makes the window larger anyway, in the middle of
    // its green (CentreView, paintEvent).
    HonourMaximize(this, m_pView);
    CreateMenu();
    CreateAccelerators();
    if (!CreateStatusBar())
        return -1;
    return 0;
}

void CMainFrame::CreateMenu()
{
    auto* pStyle = new CMenuBarStyle(menuBar()->style()->name());
    // Owned by the menu bar, so that it outlives the menu bar's own use of it.
    pStyle->setParent(menuBar());
    menuBar()->setStyle(pStyle);
    for (const CMenuPopupTemplate& popup : GetMainMenu()) {
        QMenu* pMenu = menuBar()->addMenu(QString::fromUtf8(popup.pszText));
        for (const CMenuItemTemplate& item : popup.items) {
            if (item.nId == 0) {
                pMenu->addSeparator();
                continue;
            }
            QAction* pAction = pMenu->addAction(QString::fromUtf8(item.pszText));
            pAction->setStatusTip(QString::fromStdString(GetCommandPrompt(item.nId)));
            const int nId = item.nId;
            connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
            m_menuItems[nId] = pAction;
        }
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuItems);
    }
}

void CMainFrame::CreateAccelerators()
{
    for (const CAccelTemplate& accel : GetAccelerators()) {
        auto* pAction = new QAction(this);
        pAction->setShortcut(QKeySequence(KeysOf(accel)));
        pAction->setShortcutContext(Qt::WindowShortcut);
        const int nId = accel.nId;
        connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
        addAction(pAction);
    }
}

bool CMainFrame::CreateStatusBar()
{
    QStatusBar* pBar = statusBar();
    if (!pBar)
        return false;
    pBar->setSizeGripEnabled(false);
    pBar->setContentsMargins(0, 0, STATUS_BAR_RIGHT_MARGIN, 0);
    // The whole window speaks in the board form's face; the message pane fits its prompts in it.
    pBar->setFont(CTemplateWidgets::TemplateFont(*FindDialogTemplate(IDD_BOARD_FORM)));
    m_pMessagePane = new CMessagePane(this, QString::fromUtf8(STR_IDLE_MESSAGE));
    for (QAction* pTitle : menuBar()->actions()) {
        if (pTitle->menu() != nullptr)
            m_pMessagePane->AddMenu(pTitle->menu());
    }
    for (const Indicator& indicator : INDICATORS) {
        auto* pPane = new QLabel(pBar);
        pPane->setFrameShape(QFrame::Panel);
        pPane->setFrameShadow(QFrame::Sunken);
        pPane->setAlignment(Qt::AlignCenter);
        // The size its text needs, shown or not: a lock key never changes the status bar's height,
        // and so never the fixed window's.
        pPane->setText(QString::fromUtf8(indicator.pszText));
        pPane->setFixedSize(std::max(pPane->sizeHint().width(),
                                     pPane->fontMetrics().horizontalAdvance(QString::fromUtf8(indicator.pszText)) +
                                         INDICATOR_PANE_PADDING),
                            pPane->sizeHint().height());
        pBar->addPermanentWidget(pPane);
        m_indicators[indicator.nId] = pPane;
    }
    UpdateIndicators();
    // Lock keys change only with key presses or while another window has the focus; on Wayland the
    // state comes after the key, and when the window gets the keyboard.
    qApp->installEventFilter(this);
    WatchLockKeys(this, [this] { UpdateIndicators(); });
    return true;
}

void CMainFrame::UpdateIndicators()
{
    for (const Indicator& indicator : INDICATORS) {
        QLabel* pPane = m_indicators[indicator.nId];
        pPane->setText(GetLockKeyState(indicator.nKey) == 1 ? QString::fromUtf8(indicator.pszText) : QString());
    }
}

QString CMainFrame::GetIndicatorText(int nId) const
{
    const auto it = m_indicators.find(nId);
    return it == m_indicators.end() ? QString() : it->second->text();
}

bool CMainFrame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // The layout puts the board at the top-left of a larger window.
        if (pWatched == m_pView)
            CentreView();
        break;
    case QEvent::KeyRelease:
    case QEvent::ApplicationStateChange:
    case QEvent::WindowActivate:
        UpdateIndicators();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}

QRect CMainFrame::GetBoardArea() const
{
    const int nTop = menuBar()->isVisible() ? menuBar()->geometry().bottom() + 1 : 0;
    const int nBottom = statusBar()->isVisible() ? statusBar()->geometry().top() : height();
    return QRect(0, nTop, width(), nBottom - nTop);
}

void CMainFrame::CentreView()
{
    QRect rcView(QPoint(0, 0), m_pView->size());
    rcView.moveCenter(GetBoardArea().center());
    if (rcView.topLeft() != m_pView->pos())
        m_pView->move(rcView.topLeft());
}

void CMainFrame::resizeEvent(QResizeEvent* pEvent)
{
    QMainWindow::resizeEvent(pEvent);
    if (m_pView != nullptr)
        CentreView();
}

void CMainFrame::paintEvent(QPaintEvent* pEvent)
{
    QMainWindow::paintEvent(pEvent);
    if (m_pView == nullptr)
        return;
    // Around the board: only there while the window is larger than its fixed size.
    QRegion around(GetBoardArea());
    around -= m_pView->geometry();
    if (around.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRegion(around);
    painter.fillRect(rect(),
                     QColor(GetRValue(BOARD_BACKGROUND), GetGValue(BOARD_BACKGROUND), GetBValue(BOARD_BACKGROUND)));
}

QAction* CMainFrame::FindMenuItem(int nId) const
{
    const auto it = m_menuItems.find(nId);
    return it == m_menuItems.end() ? nullptr : it->second;
}

void CMainFrame::UpdateMenuItems()
{
    for (const auto& [nId, pItem] : m_menuItems)
        pItem->setEnabled(m_pCommands->IsCommandEnabled(nId));
}

void CMainFrame::InitialUpdateFrame(CDocument* pDocument, bool bMakeVisible)
{
    m_pDocument = pDocument;
    // The view lays itself out on the first update only; later ones start a clean game in that layout.
    m_pView->OnInitialUpdate();
    if (bMakeVisible)
        show();
}

void CMainFrame::OnCommand(int nId)
{
    // The edit keys and F6 are no command of ours and do nothing.
    m_pCommands->OnCommand(nId);
}

void CMainFrame::OnFileNew()
{
    AfxGetApp()->OnFileNew();
}

void CMainFrame::OnFileOpen()
{
    AfxGetApp()->OnFileOpen();
}

void CMainFrame::OnFileSave()
{
    if (m_pDocument)
        m_pDocument->OnFileSave();
}

void CMainFrame::OnFilePrint()
{
    m_pView->OnFilePrint(m_pDocument ? m_pDocument->GetTitle() : QString());
}

void CMainFrame::OnAppAbout()
{
    AfxGetApp()->OnAppAbout();
}

void CMainFrame::OnAppExit()
{
    close();
}

void CMainFrame::ShowOptionDialog(int32_t nSpeed)
{
    COptionDlg& dlg = m_pView->GetOptionDlg();
    dlg.SetSpeed(nSpeed);
    const bool bOk = dlg.DoModal() == IDOK;
    m_pCommands->EndOption(bOk, dlg.GetSpeed());
}

void CMainFrame::ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins)
{
    CResultsDlg& dlg = m_pView->GetResultsDlg();
    dlg.SetResults(nComputerWins, nHumanWins);
    const bool bOk = dlg.DoModal() == IDOK;
    dlg.GetResults(nComputerWins, nHumanWins);
    m_pCommands->EndResults(bOk, dlg.WasCleared(), nComputerWins, nHumanWins);
}
