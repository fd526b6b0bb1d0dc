// The computer's play judged by a brute-force misere Nim solver, and its behaviour off the beaten path.
#include "BoardHelpers.h"
#include "MisereNim.h"
#include "PlayBoard.h"
#include "ScriptedDraws.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The computer player is set on small boards and its moves are held against what the solver calls
// winning. PlayComputer builds a fresh board for each call, lets the player choose with scripted
// draws, removes the choice and reports the difference. The tests check that difference for every
// smaller position, for the full board's opening and for boards with too few pieces to move.
std::string Name(const Position& n)
{
    return "(" + std::to_string(n[0]) + ", " + std::to_string(n[1]) + ", " + std::to_string(n[2]) + ")";
}

struct MoveResult {
    Position after;
    int32_t nStacksTouched = 0;
    int32_t nTaken = 0;
};

// Plays the computer's move at the position and reports what it took.
MoveResult PlayComputer(const Position& n, int nDraw, bool bOpened)
{
    CPlayBoard play;
    KeepLowestSlots(play.m_board, n);
    play.m_board.UpdateCounts();
    CScriptedDraws draws;
    // Two equal draws are queued; a third would come out as 0.
    draws.Push({nDraw, nDraw});
    CComputerPlayer(draws.Source()).ChooseMove(play.m_board, bOpened);
    play.m_board.RemoveSelected();

    MoveResult result{PresentCounts(play.m_board)};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        if (result.after[s] != n[s]) {
            ++result.nStacksTouched;
            result.nTaken += n[s] - result.after[s];
        }
    return result;
}

TEST(PlayStrengthTest, MovesIntoALostPositionWheneverOneExistsElseTakesOnePiece)
{
    int nPositions = 0;
    for (int32_t a = 0; a <= 3; ++a)
        for (int32_t b = 0; b <= 4; ++b)
            for (int32_t c = 0; c <= 5; ++c) {
                const Position n{a, b, c};
                if (a + b + c < 2 || n == Position{3, 4, 5})
                    continue;
                ++nPositions;
                const bool bCanWin = !WinningMoves(n).empty();
                for (const int nDraw : {0, 1, 2, 32767}) {
                    const MoveResult r = PlayComputer(n, nDraw, false);
                    SCOPED_TRACE(Name(n) + " draw " + std::to_string(nDraw) + " leaves " + Name(r.after));
                    ASSERT_EQ(r.nStacksTouched, 1);
                    ASSERT_GE(r.nTaken, 1);
                    EXPECT_GE(r.after[0] + r.after[1] + r.after[2], 1) << "took the last piece";
                    // From (0, 0, 3) taking two leaves (0, 0, 1), which is lost for the mover.
                    // From (0, 2, 2) no such move exists, so exactly one piece must go.
                    if (bCanWin)
                        EXPECT_TRUE(IsLostForMover(r.after));
                    else
                        EXPECT_EQ(r.nTaken, 1);
                }
            }
    // 4 * 5 * 6 = 120 boards, less the 4 with fewer than two pieces and the full board, make 115.
    EXPECT_EQ(nPositions, 4 * 5 * 6 - 4 - 1);
}

TEST(PlayStrengthTest, OddOpeningDrawMakesTheOnlyWinningMoveFromTheFullBoard)
{
    const Position full{3, 4, 5};
    // 3 xor 4 xor 5 is 2, and only stack 0 gets smaller when xored with 2: 3 becomes 1, so two
    // pieces go and (1, 4, 5) is left.
    const std::vector<NimMove> moves = WinningMoves(full);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].nStack, 0);
    EXPECT_EQ(moves[0].n, 2);
    EXPECT_TRUE(IsLostForMover(PlayComputer(full, 32767, true).after));
    EXPECT_FALSE(IsLostForMover(PlayComputer(full, 32766, true).after));
}

TEST(PlayStrengthTest, FewerThanTwoPiecesSelectNothing)
{
    for (const Position& n : {Position{0, 0, 0}, Position{1, 0, 0}, Position{0, 1, 0}, Position{0, 0, 1}})
        for (const int nDraw : {0, 1, 2}) {
            const MoveResult r = PlayComputer(n, nDraw, false);
            EXPECT_EQ(r.after, n) << Name(n);
        }
}

TEST(PlayStrengthTest, FullBoardWithoutTheOpeningFlagStillMakesALegalMove)
{
    // Only legality is checked here; the exhaustive test above skips this position.
    for (const int nDraw : {0, 1, 2, 32767}) {
        const MoveResult r = PlayComputer({3, 4, 5}, nDraw, false);
        EXPECT_EQ(r.nStacksTouched, 1) << nDraw;
        EXPECT_GE(r.nTaken, 1) << nDraw;
    }
}

} // namespace
