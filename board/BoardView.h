// The board as every front end shows it: the layout of the three columns, their painting into a device
// context, the piece under a point, the buttons' and commands' availability, keyboard play with its cursor,
// what a screen reader is told, and the settings with their store. Plain C++: a front end (the Qt widget,
// the browser page, the Windows window) derives from it and supplies the few things only it can do.
#pragma once

#include "Board.h"
#include "BoardCursor.h"
#include "ComputerPlayer.h"
#include "Gdi.h"
#include "Resource.h"
#include "SettingsStore.h"
#include "SpriteBitmap.h"
#include "TurnCycle.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The board form's size in pixels (its 320 x 241 dialog units), the size the board is laid out for.
constexpr int32_t BOARD_WIDTH = 480;
constexpr int32_t BOARD_HEIGHT = 392;
// The board's green.
constexpr COLORREF BOARD_BACKGROUND = RGB(50, 130, 50);

// The keys of keyboard play, as each front end reads them from its own key events.
enum BOARD_KEY {
    BOARD_KEY_UP,
    BOARD_KEY_DOWN,
    BOARD_KEY_LEFT,
    BOARD_KEY_RIGHT,
    BOARD_KEY_HOME,
    BOARD_KEY_END,
    BOARD_KEY_SELECT, // Space: a left click on the cursor's piece
    BOARD_KEY_TAKE,   // Return or Enter: a right click on the board
};

// What a screen reader has to hear of, piece by piece (nStack and nSlot name the piece) or of the board.
enum BOARD_EVENT {
    BOARD_PIECE_GONE,       // taken from the board
    BOARD_PIECE_BACK,       // on the board again (a new game)
    BOARD_PIECE_SELECTED,   // selection mark set (its name says so now)
    BOARD_PIECE_DESELECTED, // selection mark cleared (and its name no longer says so)
    BOARD_PIECE_RENAMED,    // its name changed ("... 2 of 3" after a piece of its column went)
    BOARD_CURSOR_MOVED,     // the keyboard cursor stands on this piece now
    BOARD_DEALT,            // a new game: the pieces stand in a new order
    BOARD_TOLD,             // GetBoardDescription says something new: a move or a new game
};

class CBoardView : public CTurnHost {
public:
    // Loads the two pictures with the front end's loader, builds the pieces, takes the background colour
    // and loads the settings from the store; seeds the random generator with nSeed.
    CBoardView(std::unique_ptr<CSettingsStore> pStore, PictureLoader pfnLoadPicture, unsigned nSeed);
    virtual ~CBoardView();
    CBoardView(const CBoardView&) = delete;
    CBoardView& operator=(const CBoardView&) = delete;

    // --- Layout and the first game.
    // The first call lays the columns out for a client area nClientWidth pixels wide, on the full board
    // before its first paint, and sets up the first game. Every later call (a new or opened document)
    // starts a clean game in the same layout.
    void SetUpBoard(int32_t nClientWidth);
    // Stops the ticks and sets up a clean game; the layout stays.
    void StartNewGame();
    bool IsLaidOut() const { return m_bLaidOut; }

    // --- Painting.
    // Fills the client area with the background and sets the context's background colour.
    void OnPrepareDC(CDC* pDC) const;
    // Positions every piece of the current rotation and draws the present ones.
    void OnDraw(CDC* pDC);
    // The keyboard cursor's outline, when it is shown and the board has the focus.
    void DrawCursor(CDC* pDC) const;
    // The whole board, cursor included, drawn into a back buffer of the client area's size.
    const CBitmap& PaintBackBuffer();

    // --- Input. Points are in client coordinates.
    // The piece under a point, the last hit in visiting order; nullptr for none.
    CPiece* PieceFromPoint(int32_t x, int32_t y);
    void OnLButtonDown(int32_t x, int32_t y);
    void OnRButtonDown();
    void OnTimer();
    void OnComputerStart();
    void OnGiveUp();
    void OnRemove();
    void OnGameGiveUp();
    // A button, menu or key command, carried out only when it is available now; false otherwise.
    bool OnCommand(int nId);
    // Whether a button (IDC_COMPUTER_START, IDC_GIVE_UP, IDC_REMOVE) was last enabled.
    bool IsEnabled(int nId) const;
    bool OnUpdateGameGiveUp() const { return IsEnabled(IDC_GIVE_UP); }
    bool OnUpdateGameOption() const { return m_turns.GetPhase() == PHASE_NOT_STARTED; }

    // --- Keyboard play.
    // A key of keyboard play pressed while the board has the focus.
    void OnBoardKey(BOARD_KEY nKey);
    // The board got (true) or lost the focus.
    void OnBoardFocus(bool bFocus);
    // Shows or hides the cursor's outline; any mouse click hides it.
    void ShowCursor(bool bShow);
    const CBoardSpot& GetCursor() const { return m_cursor; }
    bool IsCursorShown() const { return m_bCursorShown; }
    bool IsCursorOn(int32_t nStack, int32_t nSlot) const;
    // The outline's rectangle, in client coordinates.
    CRect GetCursorOutline() const;

    // --- What a screen reader is told.
    // Compares the board with what was last seen and tells what changed: events for the pieces, the
    // cursor moved off taken pieces, the move or the new game in the description. After every change.
    void NoteBoardChange();
    // Runs NoteBoardChange if a repaint since the last one asked for it.
    void NoteQueuedChange();
    const std::string& GetBoardDescription() const { return m_strDescription; }
    // The line a reader is to say of the latest change (BOARD_TOLD): the description, and after the first
    // one the keys of keyboard play (GetBoardHelp), so that a player who cannot see the board learns them.
    const std::string& GetBoardAnnouncement() const { return m_strAnnouncement; }
    // The board as a reader's list: its name ("Board") and its help, the keys of keyboard play.
    static std::string GetBoardName();
    static std::string GetBoardHelp();
    // A piece's name: "Column 2, Pommlet 3 of 4", and ", selected" while it is.
    std::string GetPieceName(int32_t nStack, int32_t nSlot) const;
    // The present pieces, column by column from the left, each column in reading order.
    std::vector<CBoardSpot> PresentPieces() const;
    // The stack shown in a screen column, and the column that shows a stack.
    int32_t StackOfColumn(int32_t nColumn) const;
    int32_t ColumnOfStack(int32_t nStack) const;

    // --- Settings.
    // The level as stored (any integer; -1 when the Option dialog was confirmed with none chosen).
    int32_t GetSpeed() const { return m_nSpeed; }
    // The Option dialog's OK: an interval for a known level, and the level written at once.
    void SaveSpeed(int32_t nLevel);
    // The tallies as the store holds them now, another copy's wins included (this copy's count where
    // one cannot be read; its own wins not yet stored added).
    void ReadStoredTallies();
    // The Results dialog's OK: the dialog's values when it was cleared, else the tallies as stored now
    // (a win counted behind the dialog survives); both written, the human's first.
    void SaveResults(bool bCleared, uint32_t nComp, uint32_t nHuma);
    // At exit: a last try, waiting at most nWaitMs, for wins that could not be stored yet. Tells the
    // player once, in a message box, what could not be stored and why, if not told yet. Returns one line
    // for standard error when some wins are still not stored ("1 win was not stored: The settings file
    // ... cannot be written (...)"), empty when all are. bShowBox false: no message box (the display is
    // gone), the line alone.
    std::string StoreUnsavedWins(uint32_t nWaitMs = STORE_LOCK_WAIT_AT_EXIT_MS, bool bShowBox = true);
    // Wins counted but not yet in the store (another copy held it), computer's and human's.
    uint32_t UnstoredWins(TALLY nTally) const { return m_nUnstored[nTally]; }
    bool HasUnstoredWins() const { return m_nUnstored[TALLY_COMPUTER] != 0 || m_nUnstored[TALLY_HUMAN] != 0; }
    // Tells the player, once a run, that the settings could not be stored; nothing when all went well.
    void ShowStoreNotice();
    CSettingsStore& GetStore() { return *m_pStore; }
    // Starts a fresh run's worth of telling, for tests.
    static void ResetStoreNotice() { s_bStoreFailureTold = false; }

    CTurnCycle& GetTurnCycle() { return m_turns; }
    const CTurnCycle& GetTurnCycle() const { return m_turns; }
    CBoard& GetBoard() { return m_board; }
    const CBoard& GetBoard() const { return m_board; }
    int32_t GetSpacing() const { return m_nSpacing; }

    // CTurnHost: what the board does itself. StartTicks, StopTicks and WarningBeep are the front end's.
    void EnableControl(int nId, bool bEnable) override;
    void ShowMessage(const std::string& strText) override;
    void RepaintRect(const CRect& rect) override;
    void RepaintBoard() override;
    void SaveTally(TALLY nTally, int32_t nValue) override;

protected:
    // --- What the front end supplies.
    // The client area's size in pixels.
    virtual CSize GetClientSize() const = 0;
    // Repaints part of the board (pRect) or all of it (nullptr) at the next paint, without an erase.
    virtual void InvalidateBoard(const CRect* pRect) = 0;
    // Enables or disables one of the form's three buttons.
    virtual void EnableButton(int nId, bool bEnable) = 0;
    // A modal message box with the caption "12Pommlet" and OK; bWarning adds the exclamation mark (our own
    // notices), the game's messages have none. Returns once dismissed.
    virtual void DoMessageBox(const std::string& strText, bool bWarning) = 0;
    // Whether the board itself has the keyboard focus.
    virtual bool HasBoardFocus() const = 0;
    // Arranges for NoteQueuedChange to run once the operation under way is over (a repaint of a single
    // piece asked for it).
    virtual void QueueBoardChange() = 0;
    // Tells a screen reader; nStack and nSlot are -1 for the board events.
    virtual void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot);
    // After each write of a game value, in the order they are written.
    virtual void OnSettingWritten(const char* pszEntry, int32_t nValue);
    // After the player was told that the settings cannot be stored.
    virtual void OnStoreNoticeShown(const std::string& strText);
    // The next random number for the turn cycle and the computer player: the C library's by default.
    virtual int NextRandom();

    // Writes one value of the settings section; a failed write is kept to be told once (ShowStoreNotice).
    void WriteSetting(const char* pszEntry, int32_t nValue);
    // Writes the wins not yet stored, under the store's lock: each tally becomes the stored value plus
    // them, so no copy's win is lost and no tally falls. False when the lock could not be had in nWaitMs.
    bool StoreTallies(uint32_t nWaitMs);
    // With the lock held: the wins not yet stored, on top of the stored tallies.
    void WriteUnstoredTallies();
    // With the lock held: one tally as it stands now.
    void WriteTally(TALLY nTally);
    // Keeps a failure to be told once; a lock held elsewhere counts only when bHeldCounts.
    void KeepStoreFailure(const std::string& strWhy);
    void KeepLockFailure(bool bHeldCounts);
    // The notice, once a run; bWinsKept says the wins not stored yet are still kept for a later write.
    void TellStoreFailure(bool bWinsKept);

    // The members the board has always had, in the order they are built.
    CSpriteBitmap m_bmpPiece;
    CSpriteBitmap m_bmpPieceSel;
    CBoard m_board;
    CComputerPlayer m_player;
    CTurnCycle m_turns;
    int32_t m_nSpacing = 0;
    int32_t m_nMargin = 10;
    COLORREF m_crBackground; // set by the constructor
    std::array<CPoint, SLOT_COUNT> m_ptSlot{};
    std::string m_strSection;

private:
    void LoadSettings();
    void MoveCursorTo(const CBoardSpot& spot);
    void InvalidateCursor();

    std::unique_ptr<CSettingsStore> m_pStore;
    int32_t m_nSpeed = SPEED_LEVEL_NORMAL;
    std::array<uint32_t, 2> m_nUnstored{}; // indexed by TALLY
    std::string m_strStoreFailure;         // why a write failed, until the player is told
    std::string m_strLastFailure;          // the failure the player was last told of
    static bool s_bStoreFailureTold;

    bool m_bLaidOut = false;
    std::array<bool, 3> m_bEnabled{}; // Computer start, Give up!, Remove
    CBitmap m_bmpBack;

    CBoardSpot m_cursor;
    bool m_bCursorShown = false;
    std::string m_strDescription;
    std::string m_strAnnouncement;
    bool m_bKeysTold = false;
    bool m_bChangeQueued = false;
    int32_t m_nSeenRotation = -1;
    uint32_t m_nSeenDeals = 0;
    std::array<std::array<int32_t, SLOT_COUNT>, STACK_COUNT> m_nSeenState{};
    std::array<std::array<int32_t, SLOT_COUNT>, STACK_COUNT> m_bSeenSelected{};
};
