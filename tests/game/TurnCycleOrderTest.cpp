// The order of the turn cycle's requests where it matters: the end of a game and giving up.
#include "BoardHelpers.h"
#include "FakePicture.h"
#include "MockTurnHost.h"
#include "ScriptedDraws.h"
#include "TurnCycle.h"

#include "Resource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;

// Each test brings a game close to its end or to the moment of giving up, then sets ordered
// expectations and makes the one call that must fulfil them. The host is a mock, so the order of
// its requests is the result, and checks inside ShowMessage look at the game while the message is
// up. ExpectNewGameSetUp closes every sequence with the setup of the next game.
class TurnCycleOrderTest : public ::testing::Test {
protected:
    TurnCycleOrderTest()
    {
        // A mocked bool method returns false by default, which the turn cycle takes for a failed
        // timer and answers with an error message.
        ON_CALL(m_host, StartTicks(_)).WillByDefault(Return(true));
        m_board.InitPieces(&m_picture, &m_picture);
        m_cycle.SetUpNewGame();
    }

    // The human removes one piece of stack 0 from the position and the computer's turn begins.
    void HumanOpensFrom(const Position& nCount)
    {
        KeepLowestSlots(m_board, nCount);
        m_cycle.ClickPiece(&m_board.PieceAt(0, 0));
        m_cycle.Remove();
    }

    void ExpectNewGameSetUp()
    {
        // These join the InSequence alive in the caller. NiceMock excuses only methods without
        // expectations, so an EnableControl with other arguments fails the test.
        EXPECT_CALL(m_host, EnableControl(IDC_COMPUTER_START, true));
        EXPECT_CALL(m_host, EnableControl(IDC_REMOVE, false));
        EXPECT_CALL(m_host, EnableControl(IDC_GIVE_UP, false));
        EXPECT_CALL(m_host, RepaintBoard());
    }

    CFakePicture m_picture{CSize{58, 71}};
    NiceMock<CMockTurnHost> m_host;
    CBoard m_board{m_host};
    CScriptedDraws m_draws;
    CComputerPlayer m_player{m_draws.Source()};
    CTurnCycle m_cycle{m_board, m_player, m_host, m_draws.Source()};
};

TEST_F(TurnCycleOrderTest, HumanWinStopsTicksThenSavesThenShowsThenSetsUpTheNextGame)
{
    m_cycle.SetTallies(10, 20);
    HumanOpensFrom({1, 0, 1});
    m_cycle.Tick();

    InSequence seq;
    EXPECT_CALL(m_host, StopTicks());
    EXPECT_CALL(m_host, SaveTally(TALLY_HUMAN, 21));
    EXPECT_CALL(m_host, ShowMessage("Congratulations!!\n\nComputer: 10 VS Human: 21")).WillOnce([this] {
        EXPECT_EQ(m_cycle.GetHumaWin(), 21);
        EXPECT_EQ(PresentCounts(m_board), (Position{0, 0, 1}));
    });
    ExpectNewGameSetUp();
    m_cycle.Tick();
}

TEST_F(TurnCycleOrderTest, ComputerWinStopsTicksThenSavesThenShowsThenSetsUpTheNextGame)
{
    m_cycle.SetTallies(10, 20);
    HumanOpensFrom({1, 0, 3});
    // On (0, 0, 3) the first tick does nothing, the second marks two pieces and the third removes
    // them; the win is told on the fourth.
    m_cycle.Tick();
    m_cycle.Tick();
    m_cycle.Tick();

    InSequence seq;
    EXPECT_CALL(m_host, StopTicks());
    EXPECT_CALL(m_host, SaveTally(TALLY_COMPUTER, 11));
    EXPECT_CALL(m_host, ShowMessage("YOU LOSE!!\n\nComputer: 11 VS Human: 20")).WillOnce([this] {
        EXPECT_EQ(m_cycle.GetCompWin(), 11);
        EXPECT_EQ(PresentCounts(m_board), (Position{0, 0, 1}));
    });
    ExpectNewGameSetUp();
    m_cycle.Tick();
}

TEST_F(TurnCycleOrderTest, GiveUpStopsTicksBeforeTheMessageAndStoresNothing)
{
    HumanOpensFrom({3, 4, 5});
    m_cycle.Tick();

    // Set before InSequence, so it forbids a save at any point instead of taking a place in the
    // order.
    EXPECT_CALL(m_host, SaveTally(_, _)).Times(0);
    InSequence seq;
    EXPECT_CALL(m_host, StopTicks());
    EXPECT_CALL(m_host, ShowMessage("Try again!")).WillOnce([this] {
        EXPECT_EQ(PresentCounts(m_board), (Position{2, 4, 5}));
    });
    ExpectNewGameSetUp();
    m_cycle.GiveUp();
}

} // namespace
