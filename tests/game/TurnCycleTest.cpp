// Whole games through the turn cycle with a host that records its requests: phases, pacing, clicks,
// buttons, messages and tallies.
#include "BoardHelpers.h"
#include "FakePicture.h"
#include "MisereNim.h"
#include "RecordingHost.h"
#include "ScriptedDraws.h"
#include "TurnCycle.h"

#include "Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Games are played through the turn cycle without a timer: the tests call Tick themselves, and the
// recording host keeps each request for later comparison. The fixture owns board, player, cycle
// and host, and offers the human's moves as helpers. Free functions of type Situation bring the
// fixture to a named point of a game, often by building on one another, and the parameterised
// tests pair them with expected outcomes. A computer turn normally takes three ticks: one idle,
// one that marks the pick and one that removes it.
const Position FULL_BOARD{3, 4, 5};
const std::string TIMER_FAILED = "Error: SetTimer failed";

struct Buttons {
    bool bComputerStart;
    bool bRemove;
    bool bGiveUp;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages; otherwise it
// would print the raw bytes.
void PrintTo(const Buttons& b, std::ostream* os)
{
    *os << "{start " << b.bComputerStart << ", remove " << b.bRemove << ", give up " << b.bGiveUp << "}";
}

// A struct, so the free Situation functions below can reach the board and the cycle. The picture,
// host and draws come before the objects that refer to them, because members are built in order of
// declaration.
struct TurnCycleTest : ::testing::Test {
    TurnCycleTest()
    {
        m_board.InitPieces(&m_picture, &m_picture);
        m_cycle.SetUpNewGame();
        // Clear drops the setup's requests but leaves m_enabled, so GetButtons knows all three
        // states before the first move.
        m_host.Clear();
    }

    void Click(int32_t nStack, int32_t nSlot) { m_cycle.ClickPiece(&m_board.PieceAt(nStack, nSlot)); }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            m_cycle.Tick();
    }
    // The human selects the lowest n present pieces of a stack and presses "Remove".
    void HumanTakes(int32_t nStack, int32_t n)
    {
        for (const Slot& slot : LowestPresentSlots(m_board, nStack, n))
            Click(slot.first, slot.second);
        m_cycle.Remove();
    }
    // Ticks until the computer's pick is shown; 0 when it is not shown within four ticks.
    int TicksUntilPick()
    {
        // It ticks before it looks, so it must be called before the pick is shown: a shown pick
        // would be removed by the first tick.
        for (int n = 1; n <= 4; ++n) {
            m_cycle.Tick();
            if (m_cycle.GetPhase() == PHASE_COMPUTER_PICKED)
                return n;
        }
        return 0;
    }
    Buttons GetButtons()
    {
        // at() throws for a control that never got a request, so a button the setup forgot fails
        // the test instead of reading as off.
        return {m_host.m_enabled.at(IDC_COMPUTER_START), m_host.m_enabled.at(IDC_REMOVE),
                m_host.m_enabled.at(IDC_GIVE_UP)};
    }
    void ExpectNewGame()
    {
        EXPECT_EQ(m_cycle.GetPhase(), PHASE_NOT_STARTED);
        EXPECT_EQ(PresentCounts(m_board), FULL_BOARD);
        EXPECT_TRUE(SelectedSlots(m_board).empty());
        EXPECT_FALSE(m_cycle.IsComputerOpened());
        EXPECT_EQ(GetButtons(), (Buttons{true, false, false}));
        // ASSERT leaves only this helper, which is enough to keep back() off an empty log; the
        // calling test runs on.
        ASSERT_FALSE(m_host.m_log.empty());
        EXPECT_EQ(m_host.m_log.back(), "RepaintBoard");
    }

    CFakePicture m_picture{CSize{58, 71}};
    CRecordingHost m_host;
    CBoard m_board{m_host};
    // One queue feeds both the player and the cycle. The first game's rotation is drawn in the
    // constructor while the queue is empty, so draws pushed by a test go to what comes after it.
    CScriptedDraws m_draws;
    CComputerPlayer m_player{m_draws.Source()};
    CTurnCycle m_cycle{m_board, m_player, m_host, m_draws.Source()};
};

// Situations a game passes through, played from a fresh game; the ones near a game's end start
// from an arranged position.
using Situation = void (*)(TurnCycleTest&);

void Fresh(TurnCycleTest&)
{}
void PieceSelected(TurnCycleTest& t)
{
    t.Click(2, 0);
}
void SelectionEmptied(TurnCycleTest& t)
{
    t.Click(2, 0);
    t.Click(2, 0);
}
void AfterComputerStart(TurnCycleTest& t)
{
    t.m_cycle.ComputerStart();
}
void AfterRemove(TurnCycleTest& t)
{
    t.HumanTakes(2, 1);
}
void ComputerTurnOneTickIn(TurnCycleTest& t)
{
    AfterRemove(t);
    t.Ticks(1);
}
// (3, 4, 4): the computer empties stack 0.
void ComputerPickShown(TurnCycleTest& t)
{
    // 3 xor 4 xor 4 is 3, so taking all of stack 0 leaves (0, 4, 4), a lost position for the
    // human.
    AfterRemove(t);
    t.Ticks(2);
}
void HumanToMove(TurnCycleTest& t)
{
    ComputerPickShown(t);
    // The third tick removes the pick and hands the turn over; stack 0 is empty from here on,
    // which is why later clicks use stack 1.
    t.Ticks(1);
}
void HumanSelected(TurnCycleTest& t)
{
    HumanToMove(t);
    t.Click(1, 0);
}
void HumanSelectionEmptied(TurnCycleTest& t)
{
    HumanSelected(t);
    t.Click(1, 0);
}
// (0, 0, 3) after the human's move: the computer takes two and leaves the last piece.
void ComputerWinPending(TurnCycleTest& t)
{
    // Stack 0 holds just the piece the human gives away to start the computer's turn. Three ticks
    // then pass: idle, mark two, remove them. The loss is not told yet.
    KeepLowestSlots(t.m_board, {1, 0, 3});
    t.HumanTakes(0, 1);
    t.Ticks(3);
}
void AfterComputerWin(TurnCycleTest& t)
{
    ComputerWinPending(t);
    t.Ticks(1);
}
void HumanWinPending(TurnCycleTest& t)
{
    // After the human's move a single piece is left for the computer, so it has lost; one tick is
    // not enough to tell it, the next one does.
    KeepLowestSlots(t.m_board, {1, 0, 1});
    t.HumanTakes(0, 1);
    t.Ticks(1);
}
void AfterHumanWin(TurnCycleTest& t)
{
    HumanWinPending(t);
    t.Ticks(1);
}
void AfterGiveUp(TurnCycleTest& t)
{
    ComputerPickShown(t);
    t.m_cycle.GiveUp();
}
void GiveUpInHumanTurn(TurnCycleTest& t)
{
    HumanToMove(t);
    t.m_cycle.GiveUp();
}
void GiveUpOneTickIntoComputerTurn(TurnCycleTest& t)
{
    ComputerTurnOneTickIn(t);
    t.m_cycle.GiveUp();
}
void GiveUpWhileComputerWinPending(TurnCycleTest& t)
{
    ComputerWinPending(t);
    t.m_cycle.GiveUp();
}

template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // GoogleTest builds the test's name from this, so each strName must be unique in its table and
    // made of letters and digits.
    return info.param.strName;
}

TEST_F(TurnCycleTest, HumanWinIsToldOnTheTickThatMakesTheCountEvenWithoutAComputerMove)
{
    KeepLowestSlots(m_board, {1, 0, 1});
    m_cycle.SetTallies(4, 6);
    HumanTakes(0, 1);
    m_host.Clear();

    // The first tick makes the count odd and does nothing; the second makes it even and finds the
    // game decided.
    m_cycle.Tick();
    EXPECT_TRUE(m_host.m_log.empty());
    EXPECT_EQ(m_cycle.GetPhase(), PHASE_COMPUTER);

    // Stays empty if no message comes, so the comparison below fails instead of passing on a
    // default position.
    std::optional<Position> atMessage;
    m_host.m_onMessage = [&](const std::string&) {
        atMessage = PresentCounts(m_board);
        EXPECT_TRUE(SelectedSlots(m_board).empty());
    };
    m_cycle.Tick();
    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{"Congratulations!!\n\nComputer: 4 VS Human: 7"});
    EXPECT_EQ(atMessage, (Position{0, 0, 1}));
    EXPECT_TRUE(m_host.m_repaints.empty()) << "the computer marked a pick";
    EXPECT_EQ(m_cycle.GetHumaWin(), 7);
    EXPECT_EQ(m_cycle.GetCompWin(), 4);
    ExpectNewGame();
}

TEST_F(TurnCycleTest, ComputerWinLeavesTheLastPieceAloneForOneTickBeforeTheMessage)
{
    KeepLowestSlots(m_board, {1, 0, 3});
    m_cycle.SetTallies(2, 1);
    HumanTakes(0, 1);
    m_host.Clear();

    EXPECT_EQ(TicksUntilPick(), 2);
    // Two of the three pieces are marked, lowest slots first, so that the human is left with the
    // last one.
    EXPECT_EQ(SelectedSlots(m_board), (std::vector<Slot>{{2, 0}, {2, 1}}));

    m_cycle.Tick();
    EXPECT_EQ(PresentCounts(m_board), (Position{0, 0, 1}));
    EXPECT_TRUE(m_host.m_messages.empty());
    // With one piece left the turn does not pass to the human; the phase stays put and the next
    // tick ends the game.
    EXPECT_EQ(m_cycle.GetPhase(), PHASE_COMPUTER_PICKED);
    // Marking and removing the pick touch no button and leave the ticks running.
    EXPECT_EQ(m_host.Count("Enable"), 0);
    EXPECT_EQ(m_host.Count("StopTicks"), 0);

    std::optional<Position> atMessage;
    m_host.m_onMessage = [&](const std::string&) { atMessage = PresentCounts(m_board); };
    m_cycle.Tick();
    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{"YOU LOSE!!\n\nComputer: 3 VS Human: 1"});
    EXPECT_EQ(atMessage, (Position{0, 0, 1}));
    EXPECT_EQ(m_cycle.GetCompWin(), 3);
    EXPECT_EQ(m_cycle.GetHumaWin(), 1);
    ExpectNewGame();
}

// Whole games from the full board: the human plays by a strategy, the loop ticks for the computer.
enum Strategy { STRATEGY_ONE_PIECE, STRATEGY_BEST };

struct WholeGameCase {
    std::string strName;
    friend void PrintTo(const WholeGameCase& c, std::ostream* os) { *os << c.strName; }
    bool bComputerStarts;
    // Queued before the first move; an odd first draw gives the winning opening from (3, 4, 5), an
    // even one a losing opening.
    std::vector<int> openingDraws;
    Strategy nStrategy;
    std::string strHeadline;
};

class WholeGameTest : public TurnCycleTest, public ::testing::WithParamInterface<WholeGameCase> {
protected:
    void HumanMove(Strategy nStrategy)
    {
        const Position n = PresentCounts(m_board);
        // With no winning move the best strategy falls through to the loop and takes one piece of
        // the first stack that has any, as STRATEGY_ONE_PIECE does every time.
        if (nStrategy == STRATEGY_BEST)
            if (const std::vector<NimMove> moves = WinningMoves(n); !moves.empty())
                return HumanTakes(moves[0].nStack, moves[0].n);
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            if (n[s] > 0)
                return HumanTakes(s, 1);
    }
};

TEST_P(WholeGameTest, GameRunsToItsEndAndStartsTheNext)
{
    const WholeGameCase& c = GetParam();
    m_draws.Push(c.openingDraws);
    if (c.bComputerStarts)
        m_cycle.ComputerStart();
    int nSteps = 0;
    // The first message ends the loop, whatever it says; the limit of 200 steps stops a game that
    // hangs, and the size check below then fails.
    while (m_host.m_messages.empty() && ++nSteps < 200) {
        const GamePhase nPhase = m_cycle.GetPhase();
        if (nPhase == PHASE_NOT_STARTED || nPhase == PHASE_HUMAN)
            HumanMove(c.nStrategy);
        else
            m_cycle.Tick();
    }
    ASSERT_EQ(m_host.m_messages.size(), 1u);
    EXPECT_EQ(m_host.m_messages[0].rfind(c.strHeadline, 0), 0u) << m_host.m_messages[0];
    EXPECT_EQ(m_host.Count("StartTicks"), 1);
    EXPECT_EQ(m_host.Count("Beep"), 0);
    // No tallies were set, so they start at 0 and the sum is 1 only if one side was counted once.
    EXPECT_EQ(m_cycle.GetCompWin() + m_cycle.GetHumaWin(), 1);
    ExpectNewGame();
}

// After the good opening to (1, 4, 5) every human reply leaves the computer a winning move, so
// even best play loses. After the bad one the human has a winning move and keeps the lead.
INSTANTIATE_TEST_SUITE_P(
    Games, WholeGameTest,
    ::testing::Values(WholeGameCase{"HumanOpensAndTakesSinglePieces", false, {}, STRATEGY_ONE_PIECE, "YOU LOSE!!\n\n"},
                      WholeGameCase{"ComputerOpensWell", true, {1}, STRATEGY_BEST, "YOU LOSE!!\n\n"},
                      WholeGameCase{
                          "ComputerOpensBadlyAndHumanPlaysBest", true, {2, 2}, STRATEGY_BEST, "Congratulations!!\n\n"}),
    CaseName<WholeGameCase>);

struct SituationCase {
    std::string strName;
    friend void PrintTo(const SituationCase& c, std::ostream* os) { *os << c.strName; }
    Situation prepare;
};

// Each table gets its own fixture class, since INSTANTIATE_TEST_SUITE_P runs every TEST_P of the
// suite with all the values it is given.
class GiveUpTest : public TurnCycleTest, public ::testing::WithParamInterface<SituationCase> {};

TEST_P(GiveUpTest, StopsTicksSaysTryAgainAndResetsWithoutTouchingTheTallies)
{
    GetParam().prepare(*this);
    m_cycle.SetTallies(5, 9);
    m_host.Clear();
    m_cycle.GiveUp();
    ASSERT_GE(m_host.m_log.size(), 2u);
    EXPECT_EQ(m_host.m_log[0], "StopTicks");
    EXPECT_EQ(m_host.m_log[1], "Message Try again!");
    EXPECT_EQ(m_host.m_messages.size(), 1u);
    EXPECT_EQ(m_host.Count("SaveTally"), 0);
    EXPECT_EQ(m_cycle.GetCompWin(), 5);
    EXPECT_EQ(m_cycle.GetHumaWin(), 9);
    ExpectNewGame();
}

// The first case selects a piece because the give-up button is off on a fresh board. StopTicks is
// expected there too, although no move has been made.
INSTANTIATE_TEST_SUITE_P(Situations, GiveUpTest,
                         ::testing::Values(SituationCase{"BeforeTheFirstMove", PieceSelected},
                                           SituationCase{"AfterComputerStart", AfterComputerStart},
                                           SituationCase{"OneTickIntoComputerTurn", ComputerTurnOneTickIn},
                                           SituationCase{"WhilePickShown", ComputerPickShown},
                                           SituationCase{"WhileHumanSelects", HumanSelected},
                                           SituationCase{"WhileComputerWinPending", ComputerWinPending}),
                         CaseName<SituationCase>);

struct ParityCase {
    std::string strName;
    friend void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.strName; }
    Situation prepare;
    // 2 when the count enters the game even, 1 when it enters odd, because the pick is made on the
    // tick that brings the count to an even number.
    int nTicksToOpeningPick;
};

class TickParityTest : public TurnCycleTest, public ::testing::WithParamInterface<ParityCase> {};

TEST_P(TickParityTest, CountCarriesIntoTheNextGameAndEvensOutAfterOneTurn)
{
    const ParityCase& c = GetParam();
    c.prepare(*this);
    ASSERT_EQ(m_cycle.GetPhase(), PHASE_NOT_STARTED);
    // A leftover draw would be taken in place of the 1 pushed next and could change the opening.
    ASSERT_TRUE(m_draws.Exhausted());

    m_draws.Push({1}); // an odd opening draw: two pieces of stack 0
    m_cycle.ComputerStart();
    EXPECT_EQ(TicksUntilPick(), c.nTicksToOpeningPick);
    m_cycle.Tick();
    ASSERT_EQ(m_cycle.GetPhase(), PHASE_HUMAN);
    ASSERT_EQ(PresentCounts(m_board), (Position{1, 4, 5}));

    HumanTakes(2, 1);
    // Whatever count the game began with, the finished computer turn has left it even, so the pick
    // again needs two ticks.
    EXPECT_EQ(TicksUntilPick(), 2);
}

// One tick into the computer's turn or three ticks into a pending win leave an odd count, hence 1.
// The human-turn case has three ticks behind it as well but expects 2: handing the turn to the
// human leaves the count even. The won games end on an even tick, the second or the fourth.
INSTANTIATE_TEST_SUITE_P(
    PreviousGames, TickParityTest,
    ::testing::Values(ParityCase{"FirstGame", Fresh, 2}, ParityCase{"AfterHumanWin", AfterHumanWin, 2},
                      ParityCase{"AfterComputerWin", AfterComputerWin, 2},
                      ParityCase{"AfterGiveUpWhilePickShown", AfterGiveUp, 2},
                      ParityCase{"AfterGiveUpInHumanTurn", GiveUpInHumanTurn, 2},
                      ParityCase{"AfterGiveUpOneTickIntoComputerTurn", GiveUpOneTickIntoComputerTurn, 1},
                      ParityCase{"AfterGiveUpWhileComputerWinPending", GiveUpWhileComputerWinPending, 1}),
    CaseName<ParityCase>);

class IdleTickTest : public TurnCycleTest, public ::testing::WithParamInterface<SituationCase> {};

TEST_P(IdleTickTest, TicksChangeNothingWhileNoComputerTurnRuns)
{
    GetParam().prepare(*this);
    const GamePhase nPhase = m_cycle.GetPhase();
    // The count is compared as well: if idle ticks moved it, the time to the next pick would
    // depend on how long the human thinks.
    const int32_t nTickCount = m_cycle.GetTickCount();
    const Position counts = PresentCounts(m_board);
    const std::vector<Slot> selected = SelectedSlots(m_board);
    m_host.Clear();

    Ticks(3);
    EXPECT_TRUE(m_host.m_log.empty());
    EXPECT_TRUE(m_host.m_repaints.empty());
    EXPECT_EQ(m_cycle.GetPhase(), nPhase);
    EXPECT_EQ(m_cycle.GetTickCount(), nTickCount);
    EXPECT_EQ(PresentCounts(m_board), counts);
    EXPECT_EQ(SelectedSlots(m_board), selected);
}

INSTANTIATE_TEST_SUITE_P(Situations, IdleTickTest,
                         ::testing::Values(SituationCase{"Fresh", Fresh}, SituationCase{"PieceSelected", PieceSelected},
                                           SituationCase{"HumanToMove", HumanToMove},
                                           SituationCase{"HumanSelected", HumanSelected},
                                           SituationCase{"AfterGiveUp", AfterGiveUp}),
                         CaseName<SituationCase>);

// At most one of the two flags is set; with both false the click must pass without a trace.
struct RightClickCase {
    std::string strName;
    friend void PrintTo(const RightClickCase& c, std::ostream* os) { *os << c.strName; }
    Situation prepare;
    bool bRemoves;
    bool bBeeps;
};

class RightClickTest : public TurnCycleTest, public ::testing::WithParamInterface<RightClickCase> {};

TEST_P(RightClickTest, RemovesOnlyAHumanSelection)
{
    const RightClickCase& c = GetParam();
    c.prepare(*this);
    const GamePhase nPhase = m_cycle.GetPhase();
    const Position counts = PresentCounts(m_board);
    const std::vector<Slot> selected = SelectedSlots(m_board);
    m_host.Clear();

    m_cycle.RightClick();
    EXPECT_EQ(m_host.Count("Beep"), c.bBeeps ? 1 : 0);
    if (c.bRemoves) {
        EXPECT_EQ(m_cycle.GetPhase(), PHASE_COMPUTER);
        for (const Slot& slot : selected)
            EXPECT_EQ(m_board.PieceAt(slot.first, slot.second).GetState(), PIECE_REMOVED);
        EXPECT_TRUE(SelectedSlots(m_board).empty());
    } else {
        EXPECT_EQ(m_cycle.GetPhase(), nPhase);
        EXPECT_EQ(PresentCounts(m_board), counts);
        EXPECT_EQ(SelectedSlots(m_board), selected);
        EXPECT_TRUE(m_host.m_repaints.empty());
        if (!c.bBeeps) {
            EXPECT_TRUE(m_host.m_log.empty());
        }
    }
}

// A right click in the computer's turn is silent until the pick is shown and beeps after that. A
// left click beeps in both situations, as the ClickTest table has it.
INSTANTIATE_TEST_SUITE_P(Situations, RightClickTest,
                         ::testing::Values(RightClickCase{"NothingSelectedBeforeFirstMove", Fresh, false, false},
                                           RightClickCase{"SelectionBeforeFirstMove", PieceSelected, true, false},
                                           RightClickCase{"NothingSelectedInHumanTurn", HumanToMove, false, false},
                                           RightClickCase{"SelectionInHumanTurn", HumanSelected, true, false},
                                           RightClickCase{"InComputerTurn", ComputerTurnOneTickIn, false, false},
                                           RightClickCase{"WhilePickShown", ComputerPickShown, false, true}),
                         CaseName<RightClickCase>);

struct ClickCase {
    std::string strName;
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.strName; }
    Situation prepare;
    std::optional<Slot> target;
    bool bBeeps;
    std::vector<Slot> selectedAfter;
};

class ClickTest : public TurnCycleTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, TogglesWithinOneStackOrBeepsAndChangesNothing)
{
    const ClickCase& c = GetParam();
    c.prepare(*this);
    const GamePhase nPhase = m_cycle.GetPhase();
    const Position counts = PresentCounts(m_board);
    m_host.Clear();

    CPiece* pPiece = c.target ? &m_board.PieceAt(c.target->first, c.target->second) : nullptr;
    m_cycle.ClickPiece(pPiece);
    EXPECT_EQ(m_host.Count("Beep"), c.bBeeps ? 1 : 0);
    EXPECT_EQ(SelectedSlots(m_board), c.selectedAfter);
    EXPECT_EQ(m_cycle.GetPhase(), nPhase);
    EXPECT_EQ(PresentCounts(m_board), counts);
    if (c.bBeeps) {
        EXPECT_EQ(m_host.m_log, std::vector<std::string>{"Beep"});
        EXPECT_TRUE(m_host.m_repaints.empty());
    } else {
        // A toggle repaints just the clicked piece. pPiece is not null here as long as a case
        // without a target expects a beep.
        EXPECT_EQ(m_host.m_repaints, std::vector<CRect>{pPiece->GetRect()});
    }
}

// The situations fix which slots exist: the human's opening took slot 0 of stack 2, so the case on
// another stack uses slot 4, and the removed piece is one of the three the computer took from
// stack 0.
INSTANTIATE_TEST_SUITE_P(
    Situations, ClickTest,
    ::testing::Values(ClickCase{"OnNothing", Fresh, std::nullopt, true, {}},
                      ClickCase{"FirstPiece", Fresh, Slot{1, 2}, false, {{1, 2}}},
                      ClickCase{"SecondPieceOfTheSameStack", PieceSelected, Slot{2, 3}, false, {{2, 0}, {2, 3}}},
                      ClickCase{"PieceOfAnotherStack", PieceSelected, Slot{1, 0}, true, {{2, 0}}},
                      ClickCase{"SelectedPieceAgain", PieceSelected, Slot{2, 0}, false, {}},
                      ClickCase{"AnotherStackInHumanTurn", HumanSelected, Slot{2, 4}, true, {{1, 0}}},
                      ClickCase{"RemovedPiece", HumanToMove, Slot{0, 0}, true, {}},
                      ClickCase{"InComputerTurn", ComputerTurnOneTickIn, Slot{1, 0}, true, {}},
                      ClickCase{"OnTheShownPick", ComputerPickShown, Slot{0, 0}, true, {{0, 0}, {0, 1}, {0, 2}}},
                      ClickCase{"WhilePickShown", ComputerPickShown, Slot{1, 0}, true, {{0, 0}, {0, 1}, {0, 2}}}),
    CaseName<ClickCase>);

struct ButtonCase {
    std::string strName;
    friend void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.strName; }
    Situation prepare;
    Buttons buttons;
};

class ButtonTest : public TurnCycleTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, ButtonsFollowTheSituation)
{
    GetParam().prepare(*this);
    EXPECT_EQ(GetButtons(), GetParam().buttons);
}

// Clearing the selection before the first move gives the start button back and turns giving up
// off. In a later human turn the same act leaves giving up on and start off.
INSTANTIATE_TEST_SUITE_P(
    Situations, ButtonTest,
    ::testing::Values(ButtonCase{"NewGame", Fresh, {true, false, false}},
                      ButtonCase{"PieceSelectedBeforeFirstMove", PieceSelected, {false, true, true}},
                      ButtonCase{"SelectionEmptiedBeforeFirstMove", SelectionEmptied, {true, false, false}},
                      ButtonCase{"AfterComputerStart", AfterComputerStart, {false, false, true}},
                      ButtonCase{"AfterRemove", AfterRemove, {false, false, true}},
                      ButtonCase{"ComputerTurn", ComputerTurnOneTickIn, {false, false, true}},
                      ButtonCase{"ComputerPickShown", ComputerPickShown, {false, false, true}},
                      ButtonCase{"HumanToMove", HumanToMove, {false, false, true}},
                      ButtonCase{"PieceSelectedInHumanTurn", HumanSelected, {false, true, true}},
                      ButtonCase{"SelectionEmptiedInHumanTurn", HumanSelectionEmptied, {false, false, true}},
                      ButtonCase{"AfterGiveUp", AfterGiveUp, {true, false, false}},
                      ButtonCase{"AfterHumanWin", AfterHumanWin, {true, false, false}},
                      ButtonCase{"AfterComputerWin", AfterComputerWin, {true, false, false}}),
    CaseName<ButtonCase>);

struct TallyCase {
    std::string strName;
    friend void PrintTo(const TallyCase& c, std::ostream* os) { *os << c.strName; }
    Situation finish;
    int32_t nCompWin;
    int32_t nHumaWin;
    std::string strSaved;
    std::string strMessage;
};

class TallyTest : public TurnCycleTest, public ::testing::WithParamInterface<TallyCase> {};

TEST_P(TallyTest, WinnerTallyIsCountedSavedAndShownInSignedDecimal)
{
    const TallyCase& c = GetParam();
    m_cycle.SetTallies(c.nCompWin, c.nHumaWin);
    std::vector<std::string> savedAtMessage;
    // A copy of the log as it stands when the message opens; a save that came later would be
    // missing from it.
    m_host.m_onMessage = [&](const std::string&) { savedAtMessage = m_host.m_log; };
    c.finish(*this);

    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{c.strMessage});
    EXPECT_EQ(m_host.Count("SaveTally"), 1);
    EXPECT_EQ(std::count(savedAtMessage.begin(), savedAtMessage.end(), c.strSaved), 1)
        << "the tally must be stored before the message shows";
}

// Only the winner's tally moves, by one. From 2147483647 it is expected to wrap to -2147483648
// while the loser keeps 2147483647, and -1 goes up to 0.
INSTANTIATE_TEST_SUITE_P(
    Tallies, TallyTest,
    ::testing::Values(
        TallyCase{"ComputerWin", AfterComputerWin, 2, 1, "SaveTally computer 3",
                  "YOU LOSE!!\n\nComputer: 3 VS Human: 1"},
        TallyCase{"HumanWin", AfterHumanWin, 0, 0, "SaveTally human 1", "Congratulations!!\n\nComputer: 0 VS Human: 1"},
        TallyCase{"ComputerWinWrapsAtTheTop", AfterComputerWin, INT32_MAX, INT32_MAX, "SaveTally computer -2147483648",
                  "YOU LOSE!!\n\nComputer: -2147483648 VS Human: 2147483647"},
        TallyCase{"HumanWinWrapsAtTheTop", AfterHumanWin, INT32_MAX, INT32_MAX, "SaveTally human -2147483648",
                  "Congratulations!!\n\nComputer: 2147483647 VS Human: -2147483648"},
        TallyCase{"NegativeTallyCountsUp", AfterHumanWin, -7, -1, "SaveTally human 0",
                  "Congratulations!!\n\nComputer: -7 VS Human: 0"}),
    CaseName<TallyCase>);

struct TimerFailCase {
    std::string strName;
    friend void PrintTo(const TimerFailCase& c, std::ostream* os) { *os << c.strName; }
    Situation open;
    bool bOpened;
    Position counts;
};

class TimerFailTest : public TurnCycleTest, public ::testing::WithParamInterface<TimerFailCase> {};

TEST_P(TimerFailTest, FailureIsShownAndTheOpeningStillCompletesUntilGiveUp)
{
    const TimerFailCase& c = GetParam();
    // Must be set before the opening, since the ticks are started by the first move.
    m_host.m_bTicksFail = true;
    c.open(*this);

    EXPECT_EQ(m_host.m_messages, std::vector<std::string>{TIMER_FAILED});
    const auto start = std::find(m_host.m_log.begin(), m_host.m_log.end(), "StartTicks 700");
    const auto message = std::find(m_host.m_log.begin(), m_host.m_log.end(), "Message " + TIMER_FAILED);
    // If StartTicks was never asked for, start is the end of the log and the comparison fails.
    EXPECT_LT(start, message);
    // The failure does not undo the opening: the move stands and the computer's turn has begun,
    // but no ticks would arrive, so giving up is the way out.
    EXPECT_EQ(m_cycle.GetPhase(), PHASE_COMPUTER);
    EXPECT_EQ(m_cycle.IsComputerOpened(), c.bOpened);
    EXPECT_EQ(PresentCounts(m_board), c.counts);
    EXPECT_TRUE(SelectedSlots(m_board).empty());
    EXPECT_EQ(GetButtons(), (Buttons{false, false, true}));

    m_cycle.GiveUp();
    EXPECT_EQ(m_host.m_messages.back(), "Try again!");
    ExpectNewGame();
}

INSTANTIATE_TEST_SUITE_P(Openings, TimerFailTest,
                         ::testing::Values(TimerFailCase{"ComputerStart", AfterComputerStart, true, FULL_BOARD},
                                           TimerFailCase{"HumanRemove", AfterRemove, false, {3, 4, 4}}),
                         CaseName<TimerFailCase>);

struct IntervalCase {
    std::string strName;
    friend void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.strName; }
    // Empty leaves the cycle's own interval in place, which the table expects to be 700.
    std::optional<uint32_t> nInterval;
    Situation open;
    std::string strStart;
};

class IntervalTest : public TurnCycleTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, TickSourceStartsOnceWithTheIntervalSetBeforeTheFirstMove)
{
    const IntervalCase& c = GetParam();
    if (c.nInterval)
        m_cycle.SetInterval(*c.nInterval);
    c.open(*this);
    // A change during the game waits for the next game's first move.
    m_cycle.SetInterval(1234);
    // Three ticks finish the computer's turn, then the human moves and a second turn begins, so a
    // restart for each turn would show up in the counts.
    Ticks(3);
    if (m_cycle.GetPhase() == PHASE_HUMAN)
        HumanTakes(1, 1);
    Ticks(2);
    EXPECT_EQ(m_host.Count("StartTicks"), 1);
    EXPECT_EQ(m_host.Count(c.strStart), 1);
}

INSTANTIATE_TEST_SUITE_P(Intervals, IntervalTest,
                         ::testing::Values(IntervalCase{"NormalUnlessSet", std::nullopt, AfterRemove, "StartTicks 700"},
                                           IntervalCase{"Slow", 1500u, AfterComputerStart, "StartTicks 1500"},
                                           IntervalCase{"Fast", 300u, AfterRemove, "StartTicks 300"}),
                         CaseName<IntervalCase>);

TEST_F(TurnCycleTest, EachNewGameDrawsItsColumnRotation)
{
    // The expected rotations are the remainders by 3: 5 gives 2, 32767 = 3 * 10922 + 1 gives 1, 3
    // gives 0 and 4 gives 1.
    m_draws.Push({5, 32767, 3, 4});
    std::vector<int32_t> rotations;
    for (int i = 0; i < 3; ++i) {
        m_cycle.SetUpNewGame();
        rotations.push_back(m_cycle.GetRotation());
    }
    m_cycle.ResetGame();
    rotations.push_back(m_cycle.GetRotation());
    EXPECT_EQ(rotations, (std::vector<int32_t>{2, 1, 0, 1}));
    EXPECT_EQ(m_draws.Used(), 5); // one for the fixture's first game, one for each new game
}

} // namespace
