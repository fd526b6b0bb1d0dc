// The board every front end shows: layout, painting, input, keyboard play, narration and settings.
#include "BoardView.h"

#include "Narration.h"
#include "Resource.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

bool CBoardView::s_bStoreFailureTold = false;

namespace {

// The five-spot pattern of a die: four corners, then the centre, which overlaps them all.
constexpr CPoint SLOT_OFFSETS[SLOT_COUNT] = {{20, 40}, {20, 140}, {80, 40}, {80, 140}, {50, 90}};

// The cursor's outline: a dark, a light, a light and a dark ring, so that it shows on the green and on
// both pictures.
constexpr int32_t CURSOR_MARGIN = 4;
constexpr COLORREF CURSOR_RINGS[CURSOR_MARGIN] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)};

int ButtonIndex(int nId)
{
    switch (nId) {
    case IDC_COMPUTER_START:
        return 0;
    case IDC_GIVE_UP:
        return 1;
    case IDC_REMOVE:
        return 2;
    default:
        return -1;
    }
}

CursorKey CursorKeyOf(BOARD_KEY nKey)
{
    switch (nKey) {
    case BOARD_KEY_UP:
        return CursorKey::Up;
    case BOARD_KEY_DOWN:
        return CursorKey::Down;
    case BOARD_KEY_LEFT:
        return CursorKey::Left;
    case BOARD_KEY_RIGHT:
        return CursorKey::Right;
    case BOARD_KEY_HOME:
        return CursorKey::Home;
    default:
        return CursorKey::End;
    }
}

} // namespace

CBoardView::CBoardView(std::unique_ptr<CSettingsStore> pStore, PictureLoader pfnLoadPicture, unsigned nSeed)
    : m_board(*this), m_player([this] { return NextRandom(); }),
      m_turns(m_board, m_player, *this, [this] { return NextRandom(); }), m_pStore(std::move(pStore))
{
    SetPictureLoader(pfnLoadPicture);
    m_bmpPiece.LoadBitmap(IDB_PIECE);
    m_bmpPieceSel.LoadBitmap(IDB_PIECE_SELECTED);
    m_board.InitPieces(&m_bmpPiece, &m_bmpPieceSel);
    m_crBackground = BOARD_BACKGROUND;
    LoadSettings();
    std::srand(nSeed);
}

CBoardView::~CBoardView() = default;

int CBoardView::NextRandom()
{
    return std::rand();
}

void CBoardView::OnBoardEvent(BOARD_EVENT, int32_t, int32_t)
{}

void CBoardView::OnSettingWritten(const char*, int32_t)
{}

void CBoardView::OnStoreNoticeShown(const std::string&)
{}

// ---- Layout and the first game.

void CBoardView::SetUpBoard(int32_t nClientWidth)
{
    // The layout is computed once, on the full board before its first paint; a later initial update
    // (a new or opened document) only starts a clean game in it.
    if (m_bLaidOut) {
        StartNewGame();
        return;
    }
    for (int j = 0; j < SLOT_COUNT; ++j)
        m_ptSlot[static_cast<size_t>(j)] = SLOT_OFFSETS[j];
    m_nMargin = 10;
    const int32_t nRight = m_board.PieceAt(1, 1).GetRect().right;
    m_nSpacing = (nClientWidth - 4 * m_nMargin - 60 - nRight) / 2;
    m_bLaidOut = true;
    m_turns.SetUpNewGame();
}

void CBoardView::StartNewGame()
{
    StopTicks();
    m_turns.ResetGame();
}

// ---- Painting.

void CBoardView::OnPrepareDC(CDC* pDC) const
{
    const CSize size = GetClientSize();
    pDC->FillSolidRect(0, 0, size.cx, size.cy, m_crBackground);
    pDC->SetBkColor(m_crBackground);
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
}

void CBoardView::OnDraw(CDC* pDC)
{
    const int32_t nRotation = m_turns.GetRotation();
    for (int32_t k = 0; k < STACK_COUNT; ++k) {
        const int32_t s = (nRotation + k) % STACK_COUNT;
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            const CPoint& pt = m_ptSlot[static_cast<size_t>(j)];
            piece.SetPosition(pt.x + k * m_nSpacing, pt.y);
            DrawPiece(pDC, piece);
        }
    }
}

void CBoardView::DrawCursor(CDC* pDC) const
{
    if (!m_bCursorShown || !HasBoardFocus())
        return;
    CRect rc = GetCursorOutline();
    for (const COLORREF cr : CURSOR_RINGS) {
        pDC->FillSolidRect(rc.left, rc.top, rc.Width(), 1, cr);
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, cr);
        pDC->FillSolidRect(rc.left, rc.top, 1, rc.Height(), cr);
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), cr);
        rc = {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    }
}

const CBitmap& CBoardView::PaintBackBuffer()
{
    const CSize size = GetClientSize();
    if (m_bmpBack.IsNull() || m_bmpBack.Width() != size.cx || m_bmpBack.Height() != size.cy) {
        m_bmpBack.DeleteObject();
        m_bmpBack.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    }
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&m_bmpBack);
    OnPrepareDC(&dc);
    OnDraw(&dc);
    DrawCursor(&dc);
    dc.SelectObject(pOld);
    return m_bmpBack;
}

// ---- Input.

CPiece* CBoardView::PieceFromPoint(int32_t x, int32_t y)
{
    CPiece* pHit = nullptr;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_board.PieceAt(s, j);
            if (piece.HitTest(x, y))
                pHit = &piece;
        }
    return pHit;
}

// Every input first tells what the one before it changed, should that still wait to be told: two moves
// are never told as one.
void CBoardView::OnLButtonDown(int32_t x, int32_t y)
{
    NoteQueuedChange();
    m_turns.ClickPiece(PieceFromPoint(x, y));
}

void CBoardView::OnRButtonDown()
{
    NoteQueuedChange();
    m_turns.RightClick();
}

void CBoardView::OnTimer()
{
    NoteQueuedChange();
    m_turns.Tick();
}

void CBoardView::OnComputerStart()
{
    NoteQueuedChange();
    m_turns.ComputerStart();
}

void CBoardView::OnGiveUp()
{
    NoteQueuedChange();
    m_turns.GiveUp();
}

void CBoardView::OnRemove()
{
    NoteQueuedChange();
    m_turns.Remove();
}

void CBoardView::OnGameGiveUp()
{
    NoteQueuedChange();
    m_turns.GiveUp();
}

bool CBoardView::OnCommand(int nId)
{
    switch (nId) {
    case IDC_COMPUTER_START:
    case IDC_REMOVE:
    case IDC_GIVE_UP:
    case ID_GAME_GIVE_UP:
        // A key or a stale menu must not reach a command that is not available now.
        if (!IsEnabled(nId == ID_GAME_GIVE_UP ? IDC_GIVE_UP : nId))
            return false;
        if (nId == IDC_COMPUTER_START)
            OnComputerStart();
        else if (nId == IDC_REMOVE)
            OnRemove();
        else if (nId == IDC_GIVE_UP)
            OnGiveUp();
        else
            OnGameGiveUp();
        return true;
    default:
        return false;
    }
}

bool CBoardView::IsEnabled(int nId) const
{
    const int nIndex = ButtonIndex(nId);
    return nIndex >= 0 && m_bEnabled[static_cast<size_t>(nIndex)];
}

// ---- Keyboard play.

int32_t CBoardView::StackOfColumn(int32_t nColumn) const
{
    return CBoardCursor::StackOfColumn(m_turns.GetRotation(), nColumn);
}

int32_t CBoardView::ColumnOfStack(int32_t nStack) const
{
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        if (StackOfColumn(k) == nStack)
            return k;
    return 0;
}

bool CBoardView::IsCursorOn(int32_t nStack, int32_t nSlot) const
{
    return StackOfColumn(m_cursor.nColumn) == nStack && m_cursor.nSlot == nSlot;
}

CRect CBoardView::GetCursorOutline() const
{
    const CSize size = m_bmpPiece.GetSize();
    const auto nSlot = static_cast<size_t>(std::clamp(m_cursor.nSlot, 0, SLOT_COUNT - 1));
    const int32_t x = m_ptSlot[nSlot].x + m_cursor.nColumn * m_nSpacing;
    const int32_t y = m_ptSlot[nSlot].y;
    return {x - CURSOR_MARGIN, y - CURSOR_MARGIN, x + size.cx + CURSOR_MARGIN, y + size.cy + CURSOR_MARGIN};
}

void CBoardView::InvalidateCursor()
{
    const CRect rc = GetCursorOutline();
    InvalidateBoard(&rc);
}

void CBoardView::ShowCursor(bool bShow)
{
    if (m_bCursorShown == bShow)
        return;
    m_bCursorShown = bShow;
    InvalidateCursor();
}

void CBoardView::MoveCursorTo(const CBoardSpot& spot)
{
    if (spot == m_cursor)
        return;
    InvalidateCursor();
    m_cursor = spot;
    InvalidateCursor();
    if (HasBoardFocus())
        OnBoardEvent(BOARD_CURSOR_MOVED, StackOfColumn(spot.nColumn), spot.nSlot);
}

void CBoardView::OnBoardKey(BOARD_KEY nKey)
{
    // Keys act on the board as it is now, the latest move included.
    NoteQueuedChange();
    ShowCursor(true);
    const int32_t nRotation = m_turns.GetRotation();
    switch (nKey) {
    case BOARD_KEY_SELECT: {
        // Exactly a left click on the piece under the cursor, refusals and beep included.
        CPiece* pPiece = CBoardCursor::IsPresent(m_board, nRotation, m_cursor)
                             ? &m_board.PieceAt(StackOfColumn(m_cursor.nColumn), m_cursor.nSlot)
                             : nullptr;
        m_turns.ClickPiece(pPiece);
        NoteBoardChange();
        break;
    }
    case BOARD_KEY_TAKE:
        // Exactly a right click on the board.
        OnRButtonDown();
        NoteBoardChange();
        break;
    default:
        MoveCursorTo(CBoardCursor::Move(m_board, nRotation, m_cursor, CursorKeyOf(nKey)));
        break;
    }
}

void CBoardView::OnBoardFocus(bool bFocus)
{
    if (m_bCursorShown)
        InvalidateCursor();
    if (bFocus && CBoardCursor::IsPresent(m_board, m_turns.GetRotation(), m_cursor))
        OnBoardEvent(BOARD_CURSOR_MOVED, StackOfColumn(m_cursor.nColumn), m_cursor.nSlot);
}

// ---- What a screen reader is told.

std::vector<CBoardSpot> CBoardView::PresentPieces() const
{
    std::vector<CBoardSpot> spots;
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        for (const int32_t j : CBoardCursor::PresentSlots(m_board, m_turns.GetRotation(), k))
            spots.push_back({k, j});
    return spots;
}

std::string CBoardView::GetPieceName(int32_t nStack, int32_t nSlot) const
{
    const int32_t k = ColumnOfStack(nStack);
    const std::vector<int32_t> present = CBoardCursor::PresentSlots(m_board, m_turns.GetRotation(), k);
    const auto it = std::find(present.begin(), present.end(), nSlot);
    if (it == present.end())
        return RemovedPieceName(k);
    return PieceName(k, static_cast<int32_t>(it - present.begin()), static_cast<int32_t>(present.size()),
                     m_board.PieceAt(nStack, nSlot).IsSelected() != 0);
}

std::string CBoardView::GetBoardName()
{
    return BoardName();
}

std::string CBoardView::GetBoardHelp()
{
    return KeysText();
}

void CBoardView::NoteQueuedChange()
{
    if (m_bChangeQueued)
        NoteBoardChange();
}

void CBoardView::NoteBoardChange()
{
    m_bChangeQueued = false;
    const int32_t nRotation = m_turns.GetRotation();
    const bool bFirst = m_nSeenRotation < 0;
    bool bDealt = nRotation != m_nSeenRotation || m_turns.GetDealCount() != m_nSeenDeals;
    std::array<int32_t, STACK_COUNT> nTaken{};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const CPiece& piece = m_board.PieceAt(s, j);
            const int32_t nState = piece.GetState();
            const int32_t bSelected = piece.IsSelected() != 0 ? 1 : 0;
            int32_t& nSeenState = m_nSeenState[static_cast<size_t>(s)][static_cast<size_t>(j)];
            int32_t& bSeenSelected = m_bSeenSelected[static_cast<size_t>(s)][static_cast<size_t>(j)];
            const bool bWasPresent = nSeenState == PIECE_PRESENT;
            if (bWasPresent && nState != PIECE_PRESENT) {
                ++nTaken[static_cast<size_t>(s)];
                OnBoardEvent(BOARD_PIECE_GONE, s, j);
            } else if (!bWasPresent && nState == PIECE_PRESENT) {
                bDealt = true;
                OnBoardEvent(BOARD_PIECE_BACK, s, j);
            }
            if (bSelected != bSeenSelected && nState == PIECE_PRESENT)
                OnBoardEvent(bSelected != 0 ? BOARD_PIECE_SELECTED : BOARD_PIECE_DESELECTED, s, j);
            nSeenState = nState;
            bSeenSelected = bSelected;
        }
    m_nSeenRotation = nRotation;
    m_nSeenDeals = m_turns.GetDealCount();

    std::string strMove;
    if (bDealt) {
        // A new deal keeps the cursor's column and slot; the very first starts it at the top left.
        InvalidateCursor();
        m_cursor =
            bFirst ? CBoardCursor::First(m_board, nRotation) : CBoardCursor::Redeal(m_board, nRotation, m_cursor);
        InvalidateCursor();
        OnBoardEvent(BOARD_DEALT, -1, -1);
        strMove = NewGameText();
    } else {
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            if (nTaken[static_cast<size_t>(s)] > 0)
                // The human's removal hands the turn to the computer; any other removal is the computer's.
                strMove =
                    MoveText(m_turns.GetPhase() == PHASE_COMPUTER, nTaken[static_cast<size_t>(s)], ColumnOfStack(s));
        if (strMove.empty())
            return;
        // The pieces left in that column are counted anew in their names.
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s) && nTaken[static_cast<size_t>(s)] > 0; ++j)
                if (m_board.PieceAt(s, j).GetState() == PIECE_PRESENT)
                    OnBoardEvent(BOARD_PIECE_RENAMED, s, j);
        MoveCursorTo(CBoardCursor::Follow(m_board, nRotation, m_cursor));
    }

    std::array<int32_t, STACK_COUNT> nCounts{};
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        nCounts[static_cast<size_t>(k)] =
            static_cast<int32_t>(CBoardCursor::PresentSlots(m_board, nRotation, k).size());
    m_strDescription = strMove + ColumnsText(nCounts);
    m_strAnnouncement = m_bKeysTold ? m_strDescription : m_strDescription + " " + GetBoardHelp();
    m_bKeysTold = true;
    OnBoardEvent(BOARD_TOLD, -1, -1);
}

// ---- CTurnHost: what the board does itself.

void CBoardView::EnableControl(int nId, bool bEnable)
{
    const int nIndex = ButtonIndex(nId);
    if (nIndex < 0)
        return;
    m_bEnabled[static_cast<size_t>(nIndex)] = bEnable;
    EnableButton(nId, bEnable);
}

void CBoardView::ShowMessage(const std::string& strText)
{
    // The move that ended the game is told before the box is read out.
    NoteBoardChange();
    DoMessageBox(strText, false);
    // A win that could not be stored is told after the game's own message.
    ShowStoreNotice();
}

void CBoardView::RepaintRect(const CRect& rect)
{
    InvalidateBoard(&rect);
    // One operation repaints piece after piece: what it changed is told once, when it is over.
    if (!m_bChangeQueued) {
        m_bChangeQueued = true;
        QueueBoardChange();
    }
}

void CBoardView::RepaintBoard()
{
    InvalidateBoard(nullptr);
    NoteBoardChange();
}

// ---- Settings.

void CBoardView::LoadSettings()
{
    m_strSection = SETTINGS_SECTION;
    uint32_t nCompWin = static_cast<uint32_t>(SETTING_COMP_WIN.nDefault);
    uint32_t nHumaWin = static_cast<uint32_t>(SETTING_HUMA_WIN.nDefault);
    uint32_t nSpeed = static_cast<uint32_t>(SETTING_SPEED.nDefault);
    m_pStore->ReadInt(m_strSection.c_str(), SETTING_COMP_WIN.pszEntry, nCompWin);
    m_pStore->ReadInt(m_strSection.c_str(), SETTING_HUMA_WIN.pszEntry, nHumaWin);
    m_turns.SetTallies(static_cast<int32_t>(nCompWin), static_cast<int32_t>(nHumaWin));
    m_pStore->ReadInt(m_strSection.c_str(), SETTING_SPEED.pszEntry, nSpeed);
    // Taken as stored: an unknown level keeps the turn cycle's Normal period but stays the level.
    m_nSpeed = static_cast<int32_t>(nSpeed);
    if (IsSpeedLevel(m_nSpeed))
        m_turns.SetInterval(SPEED_INTERVAL_MS[m_nSpeed]);
}

// Keeps the first failure of the run until the player is told of it (ShowStoreNotice), once.
void CBoardView::KeepStoreFailure(const std::string& strWhy)
{
    if (!s_bStoreFailureTold && m_strStoreFailure.empty())
        m_strStoreFailure = strWhy.empty() ? std::string("it could not be written") : strWhy;
}

// Why the store's lock could not be had; empty when another copy held it and a later try may do.
void CBoardView::KeepLockFailure(bool bHeldCounts)
{
    const std::string strWhy = m_pStore->GetLockError();
    if (!strWhy.empty())
        KeepStoreFailure(strWhy);
    else if (bHeldCounts)
        KeepStoreFailure(STORE_HELD_ELSEWHERE);
}

// A failed write changes nothing in memory; the value goes out again with its next change. Written under
// the store's lock, with the wins not yet stored: a write never waits longer than the short wait.
void CBoardView::WriteSetting(const char* pszEntry, int32_t nValue)
{
    const CStoreLock lock(*m_pStore, STORE_LOCK_WAIT_MS);
    if (!lock.IsLocked()) {
        KeepLockFailure(true);
    } else {
        if (!m_pStore->WriteInt(m_strSection.c_str(), pszEntry, nValue))
            KeepStoreFailure(m_pStore->GetWriteError());
        WriteUnstoredTallies();
    }
    OnSettingWritten(pszEntry, nValue);
}

void CBoardView::SaveSpeed(int32_t nLevel)
{
    m_nSpeed = nLevel;
    if (IsSpeedLevel(nLevel))
        m_turns.SetInterval(SPEED_INTERVAL_MS[nLevel]);
    WriteSetting(SETTING_SPEED.pszEntry, nLevel);
}

void CBoardView::ReadStoredTallies()
{
    const auto stored = [this](const SETTING& setting, TALLY nTally, int32_t nOwn) {
        // Without a readable value this copy's count stands; with one, this copy's wins not yet in it count too.
        uint32_t nValue = static_cast<uint32_t>(nOwn) - m_nUnstored[nTally];
        m_pStore->ReadInt(m_strSection.c_str(), setting.pszEntry, nValue);
        return static_cast<int32_t>(nValue + m_nUnstored[nTally]);
    };
    const int32_t nComp = stored(SETTING_COMP_WIN, TALLY_COMPUTER, m_turns.GetCompWin());
    const int32_t nHuma = stored(SETTING_HUMA_WIN, TALLY_HUMAN, m_turns.GetHumaWin());
    m_turns.SetTallies(nComp, nHuma);
}

// Under the store's lock: each tally with wins not yet stored becomes the stored value plus them.
void CBoardView::WriteUnstoredTallies()
{
    if (!HasUnstoredWins())
        return;
    ReadStoredTallies();
    for (const TALLY nTally : {TALLY_COMPUTER, TALLY_HUMAN})
        if (m_nUnstored[nTally] != 0)
            WriteTally(nTally);
}

void CBoardView::WriteTally(TALLY nTally)
{
    const char* pszEntry = nTally == TALLY_COMPUTER ? SETTING_COMP_WIN.pszEntry : SETTING_HUMA_WIN.pszEntry;
    const int32_t nValue = nTally == TALLY_COMPUTER ? m_turns.GetCompWin() : m_turns.GetHumaWin();
    // Stored only once the write went through; until then its wins go out with the next write.
    if (m_pStore->WriteInt(m_strSection.c_str(), pszEntry, nValue))
        m_nUnstored[nTally] = 0;
    else
        KeepStoreFailure(m_pStore->GetWriteError());
    OnSettingWritten(pszEntry, nValue);
}

bool CBoardView::StoreTallies(uint32_t nWaitMs)
{
    const CStoreLock lock(*m_pStore, nWaitMs);
    if (!lock.IsLocked()) {
        // Another copy holding it is no failure yet: the wins wait for the next write or the exit.
        KeepLockFailure(false);
        return false;
    }
    WriteUnstoredTallies();
    return true;
}

// A win adds one to the tally as stored right now, so that wins counted by another copy of the game
// on the same settings are kept; the game's message then shows the stored tallies. When another copy
// holds the settings for longer than the short wait, the win is kept and goes out with the next write.
void CBoardView::SaveTally(TALLY nTally, int32_t)
{
    ++m_nUnstored[nTally];
    StoreTallies(STORE_LOCK_WAIT_MS);
}

void CBoardView::SaveResults(bool bCleared, uint32_t nComp, uint32_t nHuma)
{
    const CStoreLock lock(*m_pStore, STORE_LOCK_WAIT_MS);
    // The dialog is not refreshed by a game that ends behind it, here or in another copy: unless the user
    // cleared the tallies, they stand as they are stored now, such wins included.
    if (bCleared) {
        m_turns.SetTallies(static_cast<int32_t>(nComp), static_cast<int32_t>(nHuma));
        m_nUnstored = {};
    } else if (lock.IsLocked()) {
        ReadStoredTallies();
    }
    if (!lock.IsLocked()) {
        // Written without the lock, a tally could overwrite another copy's win: nothing is written.
        KeepLockFailure(true);
        return;
    }
    WriteTally(TALLY_HUMAN);
    WriteTally(TALLY_COMPUTER);
}

std::string CBoardView::StoreUnsavedWins(uint32_t nWaitMs, bool bShowBox)
{
    if (HasUnstoredWins() && !StoreTallies(nWaitMs))
        KeepLockFailure(true);
    const uint32_t nLeft = m_nUnstored[TALLY_COMPUTER] + m_nUnstored[TALLY_HUMAN];
    std::string strWhy = m_strStoreFailure.empty() ? m_strLastFailure : m_strStoreFailure;
    if (nLeft > 0 && strWhy.empty())
        strWhy = m_pStore->GetWriteError();
    // Told once in a message box, as during the run; and always on standard error by the caller.
    if (bShowBox)
        TellStoreFailure(false);
    if (nLeft == 0)
        return std::string();
    return std::to_string(nLeft) + (nLeft == 1 ? " win was" : " wins were") +
           " not stored: " + m_pStore->GetDisplayName() + " cannot be written (" + strWhy + ")";
}

void CBoardView::ShowStoreNotice()
{
    TellStoreFailure(HasUnstoredWins());
}

// While the game runs, wins kept back still go out with a later write (or, in a page, once another tab
// lets go); at exit they are lost.
void CBoardView::TellStoreFailure(bool bWinsKept)
{
    if (m_strStoreFailure.empty() || s_bStoreFailureTold)
        return;
    s_bStoreFailureTold = true;
    m_strLastFailure = m_strStoreFailure;
    const std::string strWhy = std::exchange(m_strStoreFailure, std::string());
    const std::string strText = m_pStore->GetDisplayName() + " cannot be written (" + strWhy + ").\n\n" +
                                (bWinsKept ? STORE_WINS_KEPT : "Results and settings of this run will not be kept.");
    DoMessageBox(strText, true);
    OnStoreNoticeShown(strText);
}
