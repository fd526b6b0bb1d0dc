// The board layer on its own, with a recording front end and a settings store in memory: layout and
// hits, painting, commands, keyboard play, what a screen reader is told, and the settings.
#include "BoardView.h"
#include "DialogData.h"
#include "DialogTemplates.h"
#include "DialogUnits.h"
#include "PictureFiles.h"
#include "ShellCommands.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Settings in memory. Another copy of the game can hold the lock or write behind this one's back.
class CMemoryStore final : public CSettingsStore {
public:
    std::map<std::string, uint32_t> values;
    bool bHeldElsewhere = false;
    bool bWritesFail = false;
    bool bLocked = false;
    std::string strLockError; // the lock cannot be had at all, for this reason
    std::vector<uint32_t> waits;
    std::vector<std::string> writes;

    bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) override
    {
        const auto it = values.find(Key(pszSection, pszEntry));
        if (it == values.end())
            return false;
        nValue = it->second;
        return true;
    }
    bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) override
    {
        if (bWritesFail)
            return false;
        values[Key(pszSection, pszEntry)] = static_cast<uint32_t>(nValue);
        writes.push_back(std::string(pszEntry) + "=" + std::to_string(static_cast<uint32_t>(nValue)));
        return true;
    }
    bool ReadString(const char*, const char*, std::string&) override { return false; }
    bool WriteString(const char*, const char*, const std::string&) override { return !bWritesFail; }
    bool DeleteSection(const char*) override { return !bWritesFail; }
    std::string GetWriteError() const override { return bWritesFail ? "Permission denied" : ""; }
    std::string GetDisplayName() const override { return "The settings file /home/ann/12Pommlet.conf"; }
    bool Lock(uint32_t nWaitMs) override
    {
        waits.push_back(nWaitMs);
        if (!strLockError.empty() || bHeldElsewhere || bLocked)
            return false;
        bLocked = true;
        return true;
    }
    std::string GetLockError() const override { return strLockError; }
    void Unlock() override { bLocked = false; }

    static std::string Key(const char* pszSection, const char* pszEntry)
    {
        return std::string(pszSection) + "/" + pszEntry;
    }
    uint32_t Value(const char* pszEntry) { return values.at(Key(SETTINGS_SECTION, pszEntry)); }
};

// A front end that does what it is asked and remembers it. Random numbers come from a script, then 0.
class CTestBoard final : public CBoardView {
public:
    CTestBoard(std::unique_ptr<CMemoryStore> pStore, std::deque<int> draws)
        : CBoardView(std::move(pStore), LoadPictureFile, 1), m_draws(std::move(draws))
    {}

    CMemoryStore& Store() { return static_cast<CMemoryStore&>(GetStore()); }

    bool bFocus = false;
    bool bTicking = false;
    int nBeeps = 0;
    std::vector<std::string> messages;
    std::vector<std::string> told;
    std::vector<std::string> announced;
    std::vector<std::string> events;
    int nDeals = 0;

    bool StartTicks(uint32_t) override { return bTicking = true; }
    void StopTicks() override { bTicking = false; }
    void WarningBeep() override { ++nBeeps; }
    void Draws(std::deque<int> draws) { m_draws = std::move(draws); }

    // Every tick until the human is to move or a message was shown.
    void TickUntilHumanOrMessage()
    {
        const size_t nMessages = messages.size();
        for (int t = 0; t < 8 && GetTurnCycle().GetPhase() != PHASE_HUMAN && messages.size() == nMessages; ++t) {
            OnTimer();
            NoteQueuedChange();
        }
    }

protected:
    CSize GetClientSize() const override { return {BOARD_WIDTH, BOARD_HEIGHT}; }
    void InvalidateBoard(const CRect*) override {}
    void EnableButton(int, bool) override {}
    void DoMessageBox(const std::string& strText, bool) override { messages.push_back(strText); }
    bool HasBoardFocus() const override { return bFocus; }
    void QueueBoardChange() override {}
    void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot) override
    {
        if (nEvent == BOARD_TOLD) {
            told.push_back(GetBoardDescription());
            announced.push_back(GetBoardAnnouncement());
        } else if (nEvent == BOARD_CURSOR_MOVED)
            events.push_back("cursor " + GetPieceName(nStack, nSlot));
        else if (nEvent == BOARD_DEALT)
            ++nDeals;
    }
    int NextRandom() override
    {
        if (m_draws.empty())
            return 0;
        const int n = m_draws.front();
        m_draws.pop_front();
        return n;
    }

private:
    std::deque<int> m_draws;
};

class BoardViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        SetPictureFile(IDB_PIECE, ReadFile(POMMLET_PICTURES_DIR "/Piece.bmp"));
        SetPictureFile(IDB_PIECE_SELECTED, ReadFile(POMMLET_PICTURES_DIR "/PieceSelected.bmp"));
    }
    void SetUp() override { CBoardView::ResetStoreNotice(); }

    // A board laid out for the board form, its first game in column rotation nRotation.
    std::unique_ptr<CTestBoard> MakeBoard(int nRotation = 0, std::map<std::string, uint32_t> stored = {})
    {
        auto pStore = std::make_unique<CMemoryStore>();
        for (const auto& [strEntry, nValue] : stored)
            pStore->values[CMemoryStore::Key(SETTINGS_SECTION, strEntry.c_str())] = nValue;
        auto pBoard = std::make_unique<CTestBoard>(std::move(pStore), std::deque<int>{nRotation});
        pBoard->SetUpBoard(BOARD_WIDTH);
        return pBoard;
    }

    static CPoint Inside(const CPiece& piece, int dx, int dy)
    {
        const CRect rc = piece.GetRect();
        return {rc.left + dx, rc.top + dy};
    }
};

TEST_F(BoardViewTest, ColumnsAreLaidOutForTheFormAndShowTheStacksInTheirRotation)
{
    struct Case {
        int nRotation;
        std::array<int, 3> nColumns; // pieces per column, left to right
    };
    for (const Case& c : {Case{0, {3, 4, 5}}, Case{1, {4, 5, 3}}, Case{2, {5, 3, 4}}}) {
        auto pBoard = MakeBoard(c.nRotation);
        // The board form's size; (480 - 4 * 10 - 60 - 57) / 2, the untouched piece's right edge at -1 + 58.
        const CDialogTemplate* pForm = FindDialogTemplate(IDD_BOARD_FORM);
        EXPECT_EQ((CSize{DluToPixelX(pForm->cx), DluToPixelY(pForm->cy)}), (CSize{BOARD_WIDTH, BOARD_HEIGHT}));
        EXPECT_EQ(pBoard->GetSpacing(), 161);
        pBoard->PaintBackBuffer();
        for (int k = 0; k < 3; ++k) {
            const int32_t s = pBoard->StackOfColumn(k);
            EXPECT_EQ(SlotsInStack(s), c.nColumns[static_cast<size_t>(k)]) << "rotation " << c.nRotation;
            EXPECT_EQ(pBoard->GetBoard().PieceAt(s, 0).GetRect(), (CRect{20 + 161 * k, 40, 78 + 161 * k, 111}));
        }
        EXPECT_EQ(pBoard->GetBoardDescription(), "New game. Columns: " + std::to_string(c.nColumns[0]) + ", " +
                                                     std::to_string(c.nColumns[1]) + ", " +
                                                     std::to_string(c.nColumns[2]) + ".");
    }
    // A later set-up keeps the layout and deals a clean game.
    auto pBoard = MakeBoard(0);
    pBoard->PaintBackBuffer();
    pBoard->OnLButtonDown(25, 45);
    pBoard->SetUpBoard(570);
    EXPECT_EQ(pBoard->GetSpacing(), 161);
    EXPECT_FALSE(pBoard->GetBoard().AnySelected());
}

TEST_F(BoardViewTest, PointsFindTheLastPieceHitInVisitingOrder)
{
    auto pBoard = MakeBoard(2); // stack 2, with its centre piece, in the left column
    pBoard->PaintBackBuffer();
    CBoard& board = pBoard->GetBoard();
    struct Case {
        const char* pszWhere;
        CPoint pt;
        int nStack, nSlot; // -1: none
    };
    const Case cases[] = {
        {"a corner", {25, 45}, 2, 0},
        {"the centre over a corner", {70, 100}, 2, 4},
        {"one pixel right of the picture", {78, 45}, 2, 0},
        {"two pixels right", {79, 45}, -1, -1},
        {"the bare board", {5, 5}, -1, -1},
    };
    for (const Case& c : cases) {
        const CPiece* pHit = pBoard->PieceFromPoint(c.pt.x, c.pt.y);
        EXPECT_EQ(pHit, c.nStack < 0 ? nullptr : &board.PieceAt(c.nStack, c.nSlot)) << c.pszWhere;
    }
    // Once the centre is gone, the corner under it takes the click.
    board.PieceAt(2, 4).SetState(PIECE_REMOVED);
    EXPECT_EQ(pBoard->PieceFromPoint(70, 100), &board.PieceAt(2, 0));
}

TEST_F(BoardViewTest, PaintingShowsBoardPiecesAndTheCursorOnlyWithTheFocus)
{
    auto pBoard = MakeBoard(0);
    const auto pixel = [&](int x, int y) { return pBoard->PaintBackBuffer().GetPixel(x, y); };
    EXPECT_EQ(pixel(0, 0), BOARD_BACKGROUND);
    EXPECT_EQ(pixel(BOARD_WIDTH - 1, BOARD_HEIGHT - 1), BOARD_BACKGROUND);
    EXPECT_NE(pixel(49, 75), BOARD_BACKGROUND) << "the middle of the first piece";
    // The outline stands 4 pixels around the cursor's piece: dark, light, light, dark.
    const CRect outline = pBoard->GetCursorOutline();
    EXPECT_EQ(outline, (CRect{16, 36, 82, 115}));
    pBoard->OnBoardKey(BOARD_KEY_HOME);
    EXPECT_TRUE(pBoard->IsCursorShown());
    EXPECT_EQ(pixel(16, 36), BOARD_BACKGROUND) << "without the focus";
    pBoard->bFocus = true;
    EXPECT_EQ(pixel(16, 36), RGB(0, 0, 0));
    EXPECT_EQ(pixel(17, 60), RGB(255, 255, 255));
    EXPECT_EQ(pixel(81, 114), RGB(0, 0, 0));
    pBoard->ShowCursor(false);
    EXPECT_EQ(pixel(16, 36), BOARD_BACKGROUND);
}

TEST_F(BoardViewTest, CommandsActOnlyWhileAvailable)
{
    auto pBoard = MakeBoard(0);
    EXPECT_TRUE(pBoard->IsEnabled(IDC_COMPUTER_START));
    EXPECT_FALSE(pBoard->OnCommand(IDC_REMOVE));
    EXPECT_FALSE(pBoard->OnCommand(ID_GAME_GIVE_UP));
    EXPECT_FALSE(pBoard->OnUpdateGameGiveUp());
    EXPECT_TRUE(pBoard->OnUpdateGameOption());
    pBoard->PaintBackBuffer();
    pBoard->OnLButtonDown(25, 45);
    EXPECT_FALSE(pBoard->OnCommand(IDC_COMPUTER_START)) << "greyed once a piece is selected";
    EXPECT_TRUE(pBoard->OnCommand(IDC_REMOVE));
    EXPECT_EQ(pBoard->GetTurnCycle().GetPhase(), PHASE_COMPUTER);
    EXPECT_TRUE(pBoard->bTicking);
    EXPECT_FALSE(pBoard->OnUpdateGameOption());
    EXPECT_FALSE(pBoard->OnCommand(ID_APP_EXIT)) << "not the board's";
    EXPECT_TRUE(pBoard->OnCommand(ID_GAME_GIVE_UP));
    EXPECT_EQ(pBoard->messages, std::vector<std::string>{"Try again!"});
    EXPECT_FALSE(pBoard->bTicking);
}

// One game by keys: what the cursor stands on and what a reader hears, step by step.
TEST_F(BoardViewTest, KeyboardPlayIsToldMoveByMove)
{
    auto pBoard = MakeBoard(0);
    pBoard->bFocus = true;
    struct Step {
        BOARD_KEY nKey;
        const char* pszCursorOn; // the piece's name after the key
    };
    // Column 1 holds stack 0 (slots 0, 1, 2: read as 0, 2, 1); column 2 stack 1.
    const Step steps[] = {
        {BOARD_KEY_HOME, "Column 1, Pommlet 1 of 3"},  {BOARD_KEY_DOWN, "Column 1, Pommlet 2 of 3"},
        {BOARD_KEY_DOWN, "Column 1, Pommlet 3 of 3"},  {BOARD_KEY_DOWN, "Column 1, Pommlet 3 of 3"},
        {BOARD_KEY_RIGHT, "Column 2, Pommlet 3 of 4"}, {BOARD_KEY_END, "Column 3, Pommlet 1 of 5"},
        {BOARD_KEY_LEFT, "Column 2, Pommlet 1 of 4"},  {BOARD_KEY_HOME, "Column 1, Pommlet 1 of 3"},
    };
    for (const Step& step : steps) {
        pBoard->OnBoardKey(step.nKey);
        const CBoardSpot spot = pBoard->GetCursor();
        EXPECT_EQ(pBoard->GetPieceName(pBoard->StackOfColumn(spot.nColumn), spot.nSlot), step.pszCursorOn);
    }
    // Space selects as a left click does, twice in one column; Return takes as a right click does.
    pBoard->OnBoardKey(BOARD_KEY_SELECT);
    pBoard->OnBoardKey(BOARD_KEY_DOWN);
    pBoard->OnBoardKey(BOARD_KEY_SELECT);
    EXPECT_EQ(pBoard->nBeeps, 0);
    pBoard->OnBoardKey(BOARD_KEY_TAKE);
    EXPECT_EQ(pBoard->told.back(), "You took 2 from column 1. Columns: 1, 4, 5.");
    EXPECT_EQ(pBoard->events.back(), "cursor Column 1, Pommlet 1 of 1") << "the cursor follows its taken piece";
    // During the computer's turn Space beeps; the computer then answers and is told.
    pBoard->OnBoardKey(BOARD_KEY_SELECT);
    EXPECT_EQ(pBoard->nBeeps, 1);
    pBoard->Draws({0, 0});
    pBoard->TickUntilHumanOrMessage();
    ASSERT_EQ(pBoard->GetTurnCycle().GetPhase(), PHASE_HUMAN);
    // From (1, 4, 5) the computer takes one piece of stack r mod 3 = 0.
    EXPECT_EQ(pBoard->told.back(), "Computer took 1 from column 1. Columns: 0, 4, 5.");
    EXPECT_EQ(pBoard->GetCursor().nColumn, 1) << "the emptied column hands the cursor to the right";
}

// Every front end's reader takes the board's name, help and lines from here: the keys of keyboard play
// come with the first line said, and are the board's help at any time.
TEST_F(BoardViewTest, TheFirstLineSaidTellsTheKeysAndTheBoardsHelpIsTheKeys)
{
    const std::string strKeys = "Arrow keys move, Space selects, Return takes.";
    EXPECT_EQ(CBoardView::GetBoardName(), "Board");
    EXPECT_EQ(CBoardView::GetBoardHelp(), strKeys);
    auto pBoard = MakeBoard(0);
    pBoard->PaintBackBuffer();
    pBoard->OnLButtonDown(25, 45);
    pBoard->OnRButtonDown();
    pBoard->NoteQueuedChange();
    ASSERT_TRUE(pBoard->OnCommand(ID_GAME_GIVE_UP));
    pBoard->NoteQueuedChange();
    ASSERT_EQ(pBoard->told.size(), 3u);
    EXPECT_EQ(pBoard->told[0], "New game. Columns: 3, 4, 5.") << "the description itself has no keys";
    EXPECT_EQ(pBoard->told[2].rfind("New game. ", 0), 0u) << "the next game";
    // Only the first line carries the keys, not the next game's.
    EXPECT_EQ(pBoard->announced,
              (std::vector<std::string>{pBoard->told[0] + " " + strKeys, "You took 1 from column 1. Columns: 2, 4, 5.",
                                        pBoard->told[2]}));
}

// Clicks and ticks tell what they changed once the window's event is over; one that follows before
// that has first told the one before it.
TEST_F(BoardViewTest, MovesOneAfterAnotherAreToldOneByOne)
{
    auto pBoard = MakeBoard(0);
    pBoard->PaintBackBuffer();
    pBoard->OnLButtonDown(25, 45);
    pBoard->OnRButtonDown();
    pBoard->Draws({0, 0});
    for (int t = 0; t < 3; ++t)
        pBoard->OnTimer();
    pBoard->NoteQueuedChange();
    EXPECT_EQ(pBoard->told,
              (std::vector<std::string>{"New game. Columns: 3, 4, 5.", "You took 1 from column 1. Columns: 2, 4, 5.",
                                        "Computer took 1 from column 1. Columns: 1, 4, 5."}));
}

TEST_F(BoardViewTest, ANewDealKeepsTheCursorsColumnAndSlotWhereTheColumnHasIt)
{
    struct Case {
        int nNextRotation;
        int32_t nSlot; // where the cursor lands in column 3 after the deal
    };
    // The cursor on the centre of the five in the right column; the next deal puts 5, 3 or 4 there.
    for (const Case& c : {Case{0, 4}, Case{1, 0}, Case{2, 0}}) {
        auto pBoard = MakeBoard(0);
        pBoard->bFocus = true;
        pBoard->OnBoardKey(BOARD_KEY_END);
        for (int i = 0; i < 2; ++i)
            pBoard->OnBoardKey(BOARD_KEY_DOWN);
        ASSERT_EQ(pBoard->GetCursor(), (CBoardSpot{2, 4}));
        pBoard->Draws({c.nNextRotation});
        pBoard->OnCommand(IDC_COMPUTER_START);
        pBoard->OnCommand(IDC_GIVE_UP);
        EXPECT_EQ(pBoard->GetCursor(), (CBoardSpot{2, c.nSlot})) << "next rotation " << c.nNextRotation;
        EXPECT_EQ(pBoard->told.back().rfind("New game. Columns: ", 0), 0u) << pBoard->told.back();
    }
}

// New and Open on a board nobody has played yet may deal it just as it stands: a player who hears
// nothing cannot tell that the command worked.
TEST_F(BoardViewTest, EveryNewGameIsToldEvenWhenTheDealLooksTheSame)
{
    const char* const columns[] = {"3, 4, 5", "4, 5, 3", "5, 3, 4"};
    for (int nNextRotation = 0; nNextRotation < 3; ++nNextRotation) {
        auto pBoard = MakeBoard(0);
        ASSERT_EQ(pBoard->nDeals, 1);
        pBoard->Draws({nNextRotation});
        pBoard->SetUpBoard(BOARD_WIDTH); // what the document's New and Open do
        pBoard->NoteQueuedChange();
        EXPECT_EQ(pBoard->nDeals, 2) << "next rotation " << nNextRotation;
        ASSERT_EQ(pBoard->told.size(), 2u) << "next rotation " << nNextRotation;
        EXPECT_EQ(pBoard->told.back(), std::string("New game. Columns: ") + columns[nNextRotation] + ".");
    }
}

TEST_F(BoardViewTest, SettingsLoadAsStored)
{
    struct Case {
        const char* pszName;
        std::map<std::string, uint32_t> stored;
        int32_t nComp, nHuma, nSpeed;
        uint32_t nInterval;
    };
    const Case cases[] = {
        {"nothing stored", {}, 0, 0, 1, 700},
        {"fast", {{"CompWin", 3}, {"HumaWin", 4}, {"Speed", 2}}, 3, 4, 2, 300},
        {"slow", {{"Speed", 0}}, 0, 0, 0, 1500},
        {"an unknown level keeps Normal's period", {{"Speed", 7}}, 0, 0, 7, 700},
        {"no level chosen", {{"Speed", 0xFFFFFFFF}}, 0, 0, -1, 700},
        {"negative and huge tallies", {{"CompWin", 0xFFFFFFFF}, {"HumaWin", 5001}}, -1, 5001, 1, 700},
    };
    for (const Case& c : cases) {
        auto pBoard = MakeBoard(0, c.stored);
        EXPECT_EQ(pBoard->GetTurnCycle().GetCompWin(), c.nComp) << c.pszName;
        EXPECT_EQ(pBoard->GetTurnCycle().GetHumaWin(), c.nHuma) << c.pszName;
        EXPECT_EQ(pBoard->GetSpeed(), c.nSpeed) << c.pszName;
        EXPECT_EQ(pBoard->GetTurnCycle().GetInterval(), c.nInterval) << c.pszName;
        EXPECT_TRUE(pBoard->Store().writes.empty()) << c.pszName << ": loading writes nothing";
    }
}

TEST_F(BoardViewTest, AWinAddsToTheTallyAsStoredAndIsKeptWhileAnotherCopyHoldsTheStore)
{
    auto pBoard = MakeBoard(0, {{"CompWin", 2}, {"HumaWin", 3}});
    CMemoryStore& store = pBoard->Store();
    // Another copy counted wins since this one loaded.
    store.values["Settings/HumaWin"] = 10;
    pBoard->SaveTally(TALLY_HUMAN, 4);
    EXPECT_EQ(store.Value("HumaWin"), 11u);
    EXPECT_EQ(pBoard->GetTurnCycle().GetHumaWin(), 11);
    EXPECT_EQ(pBoard->GetTurnCycle().GetCompWin(), 2);

    // The other copy holds the store: the win waits, nothing is written on a stale count.
    store.bHeldElsewhere = true;
    pBoard->GetTurnCycle().SetTallies(2, 12);
    pBoard->SaveTally(TALLY_HUMAN, 12);
    EXPECT_EQ(pBoard->UnstoredWins(TALLY_HUMAN), 1u);
    EXPECT_EQ(store.Value("HumaWin"), 11u);
    // It stores two more wins meanwhile; once it lets go, this copy's win goes on top of them.
    store.values["Settings/HumaWin"] = 13;
    store.bHeldElsewhere = false;
    pBoard->GetTurnCycle().SetTallies(3, 12);
    pBoard->SaveTally(TALLY_COMPUTER, 3);
    EXPECT_EQ(store.Value("HumaWin"), 14u);
    EXPECT_EQ(store.Value("CompWin"), 3u);
    EXPECT_EQ(pBoard->UnstoredWins(TALLY_HUMAN), 0u);
    EXPECT_TRUE(pBoard->messages.empty());

    // A win still unstored at exit is told once.
    store.bHeldElsewhere = true;
    pBoard->SaveTally(TALLY_COMPUTER, 4);
    EXPECT_EQ(pBoard->StoreUnsavedWins(0), "1 win was not stored: The settings file /home/ann/12Pommlet.conf cannot be "
                                           "written (another copy of the game keeps it locked)");
    EXPECT_FALSE(pBoard->StoreUnsavedWins(0).empty());
    ASSERT_EQ(pBoard->messages.size(), 1u);
    EXPECT_EQ(pBoard->messages[0], "The settings file /home/ann/12Pommlet.conf cannot be written (another copy of the "
                                   "game keeps it locked).\n\nResults and settings of this run will not be kept.");
}

// The rule for a win that cannot be stored at once, on every front end: while playing the lock is asked
// for with the short wait only; a win kept back goes out with the next write of any setting, or at exit
// with the longer wait; a store that cannot be had at all is told at once, with its reason; what is still
// not stored at exit is told once, and said in one line for standard error.
TEST_F(BoardViewTest, AWinKeptBackIsStoredLaterOrToldWithItsReason)
{
    struct Case {
        const char* pszName;
        const char* pszLockError; // "" for another copy holding the lock
        bool bFreeBeforeExit;     // the other copy lets go before the exit
        bool bSpeedWritten;       // a setting is written while the win waits
        uint32_t nStoredAtEnd;
        std::vector<std::string> messages;
        std::string strStandardError;
    };
    const std::string strHeld = "The settings file /home/ann/12Pommlet.conf cannot be written (another copy of the "
                                "game keeps it locked).\n\nResults and settings of this run will not be kept.";
    // Told while the game goes on, the win still kept for a later write.
    const std::string strFolder = "The settings file /home/ann/12Pommlet.conf cannot be written (/home/ann is not a "
                                  "folder).\n\nWins not stored yet are kept while the game runs, and stored as soon "
                                  "as it can be written.";
    const Case cases[] = {
        {"held the whole run",
         "",
         false,
         false,
         3u,
         {"Congratulations!!\n\nComputer: 0 VS Human: 4", strHeld},
         "1 win was not stored: The settings file /home/ann/12Pommlet.conf cannot be written (another copy of the "
         "game keeps it locked)"},
        {"let go before the exit", "", true, false, 4u, {"Congratulations!!\n\nComputer: 0 VS Human: 4"}, ""},
        {"let go before a speed change", "", true, true, 4u, {"Congratulations!!\n\nComputer: 0 VS Human: 4"}, ""},
        {"unusable folder",
         "/home/ann is not a folder",
         false,
         false,
         3u,
         {"Congratulations!!\n\nComputer: 0 VS Human: 4", strFolder},
         "1 win was not stored: The settings file /home/ann/12Pommlet.conf cannot be written (/home/ann is not a "
         "folder)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CBoardView::ResetStoreNotice();
        auto pBoard = MakeBoard(0, {{"HumaWin", 3}});
        CMemoryStore& store = pBoard->Store();
        store.bHeldElsewhere = true;
        store.strLockError = c.pszLockError;
        // The win's own message and, for a store that cannot be had at all, the notice right after it.
        pBoard->SaveTally(TALLY_HUMAN, 4);
        pBoard->ShowMessage("Congratulations!!\n\nComputer: 0 VS Human: 4");
        EXPECT_EQ(store.waits, std::vector<uint32_t>{STORE_LOCK_WAIT_MS}) << "a win waits the short wait only";
        EXPECT_EQ(pBoard->UnstoredWins(TALLY_HUMAN), 1u);
        if (c.bFreeBeforeExit)
            store.bHeldElsewhere = false;
        if (c.bSpeedWritten) {
            pBoard->SaveSpeed(2);
            EXPECT_EQ(store.waits.back(), STORE_LOCK_WAIT_MS);
            EXPECT_EQ(store.Value("HumaWin"), 4u) << "the next write of any setting stores the win";
        }
        store.waits.clear();
        EXPECT_EQ(pBoard->StoreUnsavedWins(2500), c.strStandardError);
        EXPECT_EQ(store.waits, c.bSpeedWritten ? std::vector<uint32_t>{} : std::vector<uint32_t>{2500u});
        EXPECT_EQ(store.Value("HumaWin"), c.nStoredAtEnd);
        EXPECT_EQ(pBoard->messages, c.messages);
    }
}

// With the display gone no box can show: the last try at exit still stores what it can, and what it cannot
// is the line for standard error alone.
TEST_F(BoardViewTest, AWinKeptBackWhenTheDisplayIsGoneIsToldOnStandardErrorAlone)
{
    CBoardView::ResetStoreNotice();
    auto pBoard = MakeBoard(0, {{"HumaWin", 3}});
    CMemoryStore& store = pBoard->Store();
    store.bHeldElsewhere = true;
    pBoard->SaveTally(TALLY_HUMAN, 4);
    EXPECT_EQ(pBoard->StoreUnsavedWins(2500, false),
              "1 win was not stored: The settings file /home/ann/12Pommlet.conf cannot be written (another copy of "
              "the game keeps it locked)");
    EXPECT_TRUE(pBoard->messages.empty());
    store.bHeldElsewhere = false;
    EXPECT_EQ(pBoard->StoreUnsavedWins(2500, false), "");
    EXPECT_EQ(store.Value("HumaWin"), 4u);
}

TEST_F(BoardViewTest, ResultsAndSpeedAreWrittenAsTheDialogsLeaveThem)
{
    auto pBoard = MakeBoard(0, {{"CompWin", 5}, {"HumaWin", 6}});
    CMemoryStore& store = pBoard->Store();
    // Unchanged: both written again, the human's first, as stored now (another copy's win included).
    store.values["Settings/CompWin"] = 9;
    pBoard->SaveResults(false, 5, 6);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"HumaWin=6", "CompWin=9"}));
    EXPECT_EQ(pBoard->GetTurnCycle().GetCompWin(), 9);
    // Cleared: the dialog's values.
    store.writes.clear();
    pBoard->SaveResults(true, 0, 0);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"HumaWin=0", "CompWin=0"}));
    // Any level is stored as it is; only the known ones change the period.
    store.writes.clear();
    pBoard->SaveSpeed(2);
    pBoard->SaveSpeed(-1);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"Speed=2", "Speed=4294967295"}));
    EXPECT_EQ(pBoard->GetTurnCycle().GetInterval(), 300u);
    EXPECT_EQ(pBoard->GetSpeed(), -1);

    // A store that refuses writes is told once a run, whoever finds it out.
    store.bWritesFail = true;
    pBoard->SaveSpeed(0);
    pBoard->ShowStoreNotice();
    pBoard->SaveSpeed(1);
    pBoard->ShowStoreNotice();
    ASSERT_EQ(pBoard->messages.size(), 1u);
    EXPECT_EQ(pBoard->messages[0], "The settings file /home/ann/12Pommlet.conf cannot be written (Permission "
                                   "denied).\n\nResults and settings of this run will not be kept.");
    EXPECT_EQ(pBoard->GetTurnCycle().GetInterval(), 700u) << "memory follows the choice";
}

TEST(DialogDataTest, EditTextBecomesAnUnsignedNumberOrIsRefused)
{
    struct Case {
        const char* pszText;
        bool bOk;
        uint32_t nValue;
    };
    const Case cases[] = {
        {"0", true, 0},           {" 42 ", true, 42}, {"4294967295", true, 4294967295u},
        {"4294967296", false, 0}, {"", false, 0},     {"  ", false, 0},
        {"-1", false, 0},         {"+3", false, 0},   {"1 2", false, 0},
        {"12a", false, 0},        {"0x10", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t nValue = 7;
        EXPECT_EQ(ParseUnsigned(c.pszText, nValue), c.bOk) << '"' << c.pszText << '"';
        EXPECT_EQ(nValue, c.bOk ? c.nValue : 7u) << c.pszText;
    }
    // Tallies show unsigned, as stored: what was stored as -1 shows as 4294967295 and reads back as itself.
    const uint32_t nTallies[] = {0, 5000, 3000000000u, 4294967295u};
    const char* const pszShown[] = {"0", "5000", "3000000000", "4294967295"};
    for (size_t i = 0; i < std::size(nTallies); ++i) {
        EXPECT_EQ(TallyText(nTallies[i]), pszShown[i]);
        uint32_t nValue = 0;
        EXPECT_TRUE(ParseUnsigned(TallyText(nTallies[i]), nValue));
        EXPECT_EQ(nValue, nTallies[i]);
    }
    EXPECT_EQ(NotUnsignedText(), "Please enter an unsigned integer.");
    EXPECT_EQ(OutOfRangeText(0, MAX_TALLY), "Please enter an integer between 0 and 5000.");
}

} // namespace

// The shell's commands: one answer for menu items, accelerators, buttons and keys, and the front end asked
// only for what it alone can do.
class CRecordingHost final : public CShellHost {
public:
    std::vector<std::string> calls;
    bool bFiles = true; // false: a page, with no files, printer or Exit

    bool HasCommand(int nId) const override
    {
        return bFiles || (nId != ID_FILE_NEW && nId != ID_FILE_OPEN && nId != ID_FILE_SAVE && nId != ID_FILE_PRINT &&
                          nId != ID_APP_EXIT);
    }
    void OnFileNew() override { calls.emplace_back("new"); }
    void OnFileOpen() override { calls.emplace_back("open"); }
    void OnFileSave() override { calls.emplace_back("save"); }
    void OnFilePrint() override { calls.emplace_back("print"); }
    void OnAppAbout() override { calls.emplace_back("about"); }
    void OnAppExit() override { calls.emplace_back("exit"); }
    void ShowOptionDialog(int32_t nSpeed) override { calls.push_back("option " + std::to_string(nSpeed)); }
    void ShowResultsDialog(uint32_t nComp, uint32_t nHuma) override
    {
        calls.push_back("results " + std::to_string(nComp) + " " + std::to_string(nHuma));
    }
};

TEST_F(BoardViewTest, EveryCommandIsAvailableAsTheGameStandsAndGoesToTheOneThatCarriesItOut)
{
    // The state the commands are asked in: a fresh game, a piece selected, the computer's turn.
    enum { FRESH, SELECTED, COMPUTER };
    struct Case {
        int nId;
        std::array<bool, 3> bEnabled; // FRESH, SELECTED, COMPUTER
        const char* pszCall;          // what the host is asked to do, "" for the board's own commands
    };
    const std::vector<Case> cases = {
        {IDC_COMPUTER_START, {true, false, false}, ""},
        {IDC_REMOVE, {false, true, false}, ""},
        {IDC_GIVE_UP, {false, true, true}, ""},
        {ID_GAME_GIVE_UP, {false, true, true}, ""},
        {ID_GAME_OPTION, {true, true, false}, "option 1"}, // until the first move is made
        {ID_GAME_RESULTS, {true, true, true}, "results 5 6"},
        {ID_FILE_NEW, {true, true, true}, "new"},
        {ID_FILE_OPEN, {true, true, true}, "open"},
        {ID_FILE_SAVE, {true, true, true}, "save"},
        {ID_FILE_PRINT, {true, true, true}, "print"},
        {ID_APP_ABOUT, {true, true, true}, "about"},
        {ID_APP_EXIT, {true, true, true}, "exit"},
        {ID_NEXT_PANE, {false, false, false}, ""},
        {0, {false, false, false}, ""},
    };
    for (const Case& c : cases) {
        for (int nState : {FRESH, SELECTED, COMPUTER}) {
            SCOPED_TRACE("command " + std::to_string(c.nId) + " in state " + std::to_string(nState));
            auto pBoard = MakeBoard(0, {{"CompWin", 5}, {"HumaWin", 6}});
            CRecordingHost host;
            CShellCommands commands(*pBoard, host);
            pBoard->PaintBackBuffer();
            if (nState != FRESH)
                pBoard->OnLButtonDown(25, 45);
            if (nState == COMPUTER)
                pBoard->OnRButtonDown();
            const bool bEnabled = c.bEnabled[static_cast<size_t>(nState)];
            EXPECT_EQ(commands.IsCommandEnabled(c.nId), bEnabled);
            const int nPhase = pBoard->GetTurnCycle().GetPhase();
            EXPECT_EQ(commands.OnCommand(c.nId), bEnabled);
            if (bEnabled && *c.pszCall != '\0') {
                EXPECT_EQ(host.calls, std::vector<std::string>{c.pszCall});
            } else {
                EXPECT_TRUE(host.calls.empty());
            }
            if (!bEnabled) {
                EXPECT_EQ(pBoard->GetTurnCycle().GetPhase(), nPhase) << "a command not available does nothing";
            }
        }
    }

    // A page has no files, no printer and cannot close itself: those are never available there.
    auto pBoard = MakeBoard(0);
    CRecordingHost page;
    page.bFiles = false;
    CShellCommands commands(*pBoard, page);
    for (int nId : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT, ID_APP_EXIT})
        EXPECT_FALSE(commands.OnCommand(nId)) << nId;
    EXPECT_TRUE(commands.IsCommandEnabled(ID_GAME_RESULTS));
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(BoardViewTest, OptionAndResultsRoundsStoreWhatOkLeavesAndTellAFailedStore)
{
    auto pBoard = MakeBoard(0, {{"CompWin", 5}, {"HumaWin", 6}, {"Speed", 2}});
    CMemoryStore& store = pBoard->Store();
    CRecordingHost host;
    CShellCommands commands(*pBoard, host);

    // Option: shows the stored level; Cancel writes nothing, OK writes the level chosen.
    int32_t nSpeed = -7;
    ASSERT_TRUE(commands.BeginOption(nSpeed));
    EXPECT_EQ(nSpeed, 2);
    commands.EndOption(false, 0);
    EXPECT_TRUE(store.writes.empty());
    commands.EndOption(true, 0);
    EXPECT_EQ(store.writes, std::vector<std::string>{"Speed=0"});

    // Results: shows the tallies as stored now, another copy's wins included; OK unchanged writes them
    // as stored, cleared writes the dialog's values; Cancel nothing.
    store.values["Settings/HumaWin"] = 4294967295u;
    uint32_t nComp = 0;
    uint32_t nHuma = 0;
    commands.BeginResults(nComp, nHuma);
    EXPECT_EQ(nComp, 5u);
    EXPECT_EQ(nHuma, 4294967295u) << "shown unsigned, as stored";
    store.writes.clear();
    commands.EndResults(false, true, 0, 0);
    EXPECT_TRUE(store.writes.empty());
    commands.EndResults(true, true, 0, 0);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"HumaWin=0", "CompWin=0"}));

    // A store that refuses the write is told at the end of the round, once.
    store.bWritesFail = true;
    commands.EndOption(true, 1);
    commands.EndResults(true, false, 0, 0);
    EXPECT_EQ(pBoard->messages.size(), 1u);

    // Between games only: a game under way refuses the round before any dialog shows.
    pBoard->PaintBackBuffer();
    pBoard->OnLButtonDown(25, 45);
    pBoard->OnRButtonDown();
    EXPECT_FALSE(commands.BeginOption(nSpeed));
    EXPECT_FALSE(commands.OnCommand(ID_GAME_OPTION));
    EXPECT_TRUE(host.calls.empty());
}
