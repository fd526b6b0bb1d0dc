// The board view: lays out and paints the board, routes clicks, buttons and ticks to the turn cycle.
#include "DovetarnView.h"

#include "BoardAccessible.h"
#include "DialogTemplates.h"
#include "GdiQt.h"
#include "MessageBox.h"
#include "Profile.h"
#include "Resource.h"
#include "Settings.h"
#include "Strings.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

bool CDovetarnView::s_bStoreFailureTold = false;

namespace {

// The five-spot pattern of a die: four corners, then the centre, which overlaps them all.
constexpr CPoint SLOT_OFFSETS[SLOT_COUNT] = {{20, 40}, {20, 140}, {80, 40}, {80, 140}, {50, 90}};

} // namespace

CDovetarnView::CDovetarnView(QWidget* pParent) : QWidget(pParent), m_board(*this), m_turns(m_board, m_player, *this)
{
    SetUpKeyboard();
    // The form's controls exist from creation; the data exchange binds them at the initial update.
    m_form.Create(this, *FindDialogTemplate(IDD_BOARD_FORM));
    // Never smaller than the form, so painting and clicks always share unscrolled coordinates.
    setMinimumSize(GetFormSize());
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_bmpPiece.LoadBitmap(IDB_PIECE);
    m_bmpPieceSel.LoadBitmap(IDB_PIECE_SELECTED);
    m_board.InitPieces(&m_bmpPiece, &m_bmpPieceSel);
    m_crBackground = RGB(50, 130, 50);
    LoadSettings();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

CDovetarnView::~CDovetarnView()
{
    StopTicks();
}

void CDovetarnView::LoadSettings()
{
    m_strSection = SettingsSection();
    const uint32_t nCompWin = ReadSetting(SETTING_COMP_WIN);
    const uint32_t nHumaWin = ReadSetting(SETTING_HUMA_WIN);
    m_turns.SetTallies(static_cast<int32_t>(nCompWin), static_cast<int32_t>(nHumaWin));
    const auto nLevel = static_cast<int32_t>(ReadSetting(SETTING_SPEED));
    // An unknown level keeps the turn cycle's Normal period but stays stored as it is.
    if (IsSpeedLevel(nLevel))
        m_turns.SetInterval(SPEED_INTERVAL_MS[nLevel]);
    m_dlgOption.SetSpeed(nLevel);
}

void CDovetarnView::DoDataExchange()
{
    m_btnGiveUp = GetButton(IDC_GIVE_UP);
    m_btnRemove = GetButton(IDC_REMOVE);
    m_btnComputerStart = GetButton(IDC_COMPUTER_START);
    if (m_btnGiveUp)
        connect(m_btnGiveUp, &QPushButton::clicked, this, &CDovetarnView::OnGiveUp, Qt::UniqueConnection);
    if (m_btnRemove)
        connect(m_btnRemove, &QPushButton::clicked, this, &CDovetarnView::OnRemove, Qt::UniqueConnection);
    if (m_btnComputerStart)
        connect(m_btnComputerStart, &QPushButton::clicked, this, &CDovetarnView::OnComputerStart, Qt::UniqueConnection);
}

QPushButton* CDovetarnView::GetButton(int nId) const
{
    return qobject_cast<QPushButton*>(m_form.GetButton(nId));
}

void CDovetarnView::OnInitialUpdate()
{
    // The layout is computed once, on the full board before its first paint; a later
    // initial update (a new or opened document) only starts a clean game in it.
    if (m_bLaidOut) {
        StartNewGame();
        return;
    }

    DoDataExchange();
    update();

    QWidget* pFrame = window();
    if (pFrame != this && pFrame->layout())
        pFrame->layout()->activate();
    ResizeParentToFit();

    for (int j = 0; j < SLOT_COUNT; ++j)
        m_ptSlot[j] = SLOT_OFFSETS[j];
    const int32_t nWidth = pFrame != this ? pFrame->width() : width();
    m_nMargin = 10;
    const int32_t nRight = m_board.PieceAt(1, 1).GetRect().right;
    m_nSpacing = (nWidth - 4 * m_nMargin - 60 - nRight) / 2;
    m_bLaidOut = true;

    m_turns.SetUpNewGame();
}

void CDovetarnView::StartNewGame()
{
    StopTicks();
    m_turns.ResetGame();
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

void CDovetarnView::OnPrepareDC(CDC* pDC) const
{
    pDC->FillSolidRect(0, 0, width(), height(), m_crBackground);
    pDC->SetBkColor(m_crBackground);
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
}

void CDovetarnView::OnDraw(CDC* pDC)
{
    const int32_t nRotation = m_turns.GetRotation();
    for (int32_t k = 0; k < STACK_COUNT; ++k) {
        const int32_t s = (nRotation + k) % STACK_COUNT;
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            piece.SetPosition(m_ptSlot[j].x + k * m_nSpacing, m_ptSlot[j].y);
            DrawPiece(pDC, piece);
        }
    }
}

void CDovetarnView::paintEvent(QPaintEvent*)
{
    if (m_bmpBack.IsNull() || m_bmpBack.Width() != width() || m_bmpBack.Height() != height()) {
        m_bmpBack.DeleteObject();
        m_bmpBack.CreateBitmap(width(), height(), 1, 32, nullptr);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&m_bmpBack);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    dc.SelectObject(pOld);

    QPainter painter(this);
    painter.drawImage(0, 0, ToQImage(m_bmpBack));
    PaintCursor(painter);
}

CPiece* CDovetarnView::PieceFromPoint(const QPoint& point)
{
    CPiece* pHit = nullptr;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            if (piece.HitTest(point.x(), point.y()))
                pHit = &piece;
        }
    return pHit;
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

void CDovetarnView::OnLButtonDown(const QPoint& point)
{
    m_turns.ClickPiece(PieceFromPoint(point));
}

void CDovetarnView::OnRButtonDown()
{
    m_turns.RightClick();
}

void CDovetarnView::OnTimer()
{
    m_turns.Tick();
}

void CDovetarnView::OnComputerStart()
{
    m_turns.ComputerStart();
}

void CDovetarnView::OnGiveUp()
{
    m_turns.GiveUp();
}

void CDovetarnView::OnRemove()
{
    m_turns.Remove();
}

void CDovetarnView::OnGameGiveUp()
{
    m_turns.GiveUp();
}

bool CDovetarnView::OnUpdateGameGiveUp() const
{
    return m_btnGiveUp && m_btnGiveUp->isEnabled();
}

void CDovetarnView::OnGameOption()
{
    if (m_dlgOption.DoModal() != IDOK)
        return;
    const int32_t nLevel = m_dlgOption.GetSpeed();
    if (IsSpeedLevel(nLevel))
        m_turns.SetInterval(SPEED_INTERVAL_MS[nLevel]);
    WriteSetting(SettingEntry(SETTING_SPEED), nLevel);
    ShowStoreNotice();
}

bool CDovetarnView::OnUpdateGameOption() const
{
    return m_turns.GetPhase() == PHASE_NOT_STARTED;
}

void CDovetarnView::OnGameResults()
{
    // Another copy of the game may have counted wins since this one last looked.
    ReadStoredTallies();
    m_dlgResults.SetResults(static_cast<uint32_t>(m_turns.GetCompWin()), static_cast<uint32_t>(m_turns.GetHumaWin()));
    if (m_dlgResults.DoModal() != IDOK)
        return;

    uint32_t nComp = 0;
    uint32_t nHuma = 0;
    m_dlgResults.GetResults(nComp, nHuma);
    {
        const CProfileLock lock;
        // The dialog is not refreshed by a game that ends behind it, here or in another copy:
        // unless the user cleared the tallies, they stand as they are stored now, such wins included.
        if (m_dlgResults.WasCleared())
            m_turns.SetTallies(static_cast<int32_t>(nComp), static_cast<int32_t>(nHuma));
        else
            ReadStoredTallies();
        WriteSetting(SettingEntry(SETTING_HUMA_WIN), m_turns.GetHumaWin());
        WriteSetting(SettingEntry(SETTING_COMP_WIN), m_turns.GetCompWin());
    }
    ShowStoreNotice();
}

// Takes the tallies as the profile holds them; a tally it cannot give keeps this copy's count.
void CDovetarnView::ReadStoredTallies()
{
    const auto nComp = GetProfileInt(m_strSection, SettingEntry(SETTING_COMP_WIN), m_turns.GetCompWin());
    const auto nHuma = GetProfileInt(m_strSection, SettingEntry(SETTING_HUMA_WIN), m_turns.GetHumaWin());
    m_turns.SetTallies(static_cast<int32_t>(nComp), static_cast<int32_t>(nHuma));
}

void CDovetarnView::EnableControl(int nId, bool bEnable)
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

void CDovetarnView::ShowMessage(const std::string& strText)
{
    // The move that ended the game is told before the box is read out.
    NoteBoardChange();
    ShowMessageBox(this, QString::fromStdString(strText), QString::fromUtf8(STR_APP_TITLE));
    // A win that could not be stored is told after the game's own message.
    ShowStoreNotice();
}

void CDovetarnView::WarningBeep()
{
    QApplication::beep();
    emit warningBeeped();
}

void CDovetarnView::RepaintRect(const CRect& rect)
{
    update(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
    QueueBoardChange();
}

void CDovetarnView::RepaintBoard()
{
    update();
    NoteBoardChange();
}

// A win adds one to the tally as stored right now, so that wins counted by another copy of the
// game on the same profile are kept; the game's message then shows the stored tallies.
void CDovetarnView::SaveTally(TALLY nTally, int32_t nValue)
{
    const QString strEntry = nTally == TALLY_COMPUTER ? SettingEntry(SETTING_COMP_WIN) : SettingEntry(SETTING_HUMA_WIN);
    const CProfileLock lock;
    // nValue is this copy's count with the win; without a stored value, that count stands.
    const int32_t nBefore = static_cast<int32_t>(static_cast<uint32_t>(nValue) - 1u);
    const int32_t nNew = static_cast<int32_t>(GetProfileInt(m_strSection, strEntry, nBefore) + 1u);
    const int32_t nComp = static_cast<int32_t>(
        nTally == TALLY_COMPUTER ? nNew
                                 : GetProfileInt(m_strSection, SettingEntry(SETTING_COMP_WIN), m_turns.GetCompWin()));
    const int32_t nHuma = static_cast<int32_t>(
        nTally == TALLY_HUMAN ? nNew
                              : GetProfileInt(m_strSection, SettingEntry(SETTING_HUMA_WIN), m_turns.GetHumaWin()));
    m_turns.SetTallies(nComp, nHuma);
    WriteSetting(strEntry, nNew);
}

// A failed write changes nothing in memory; the value goes out again with its next change. The
// player hears of the first failure of the run (ShowStoreNotice), once.
void CDovetarnView::WriteSetting(const QString& strEntry, int32_t nValue)
{
    if (!WriteProfileInt(m_strSection, strEntry, nValue) && !s_bStoreFailureTold && m_strStoreFailure.isEmpty())
        m_strStoreFailure = GetProfileWriteError();
    emit settingWritten(strEntry, nValue);
}

void CDovetarnView::ShowStoreNotice()
{
    if (m_strStoreFailure.isEmpty() || s_bStoreFailureTold)
        return;
    s_bStoreFailureTold = true;
    const QString strWhy = std::exchange(m_strStoreFailure, QString());
    const QString strText = QStringLiteral("The settings file %1 cannot be written (%2).\n\n"
                                           "Results and settings of this run will not be kept.")
                                .arg(QDir::toNativeSeparators(GetProfileFileName()), strWhy);
    ShowMessageBox(this, strText, QString::fromUtf8(STR_APP_TITLE), true);
    emit storeFailureTold(strText);
}
