// The computer's move for every position that can reach it, checked against the table of its rules.
#include "BoardHelpers.h"
#include "PlayBoard.h"
#include "ScriptedDraws.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rows b = 0..4, columns c = 0..5, one block per a = 0..3. "s:n" takes n pieces of stack s,
// R one piece of a random stack, O is the opening, "-" never reaches the computer (one piece or none).
constexpr const char* MOVE_TABLE[4][5] = {
    {
        "-   -   2:1 2:2 2:3 2:4",
        "-   R   2:2 2:3 2:4 2:5",
        "1:1 1:2 R   2:1 2:2 2:3",
        "1:2 1:3 1:1 R   2:1 2:2",
        "1:3 1:4 1:2 1:1 R   2:1",
    },
    {
        "-   R   2:2 2:3 2:4 2:5",
        "R   R   2:1 2:2 2:3 2:4",
        "1:2 1:1 0:1 R   2:1 2:2",
        "1:3 1:2 R   0:1 2:2 2:3",
        "1:4 1:3 1:1 1:2 0:1 R",
    },
    {
        "0:1 0:2 R   2:1 2:2 2:3",
        "0:2 0:1 1:1 R   2:1 2:2",
        "R   2:1 2:2 2:3 2:4 2:5",
        "1:1 R   1:3 0:2 2:3 2:4",
        "1:2 1:1 1:4 1:3 0:2 0:1",
    },
    {
        "0:2 0:3 0:1 R   2:1 2:2",
        "0:3 0:2 R   1:1 2:2 2:3",
        "0:1 R   0:3 1:2 2:3 2:4",
        "R   2:1 2:2 2:3 2:4 2:5",
        "1:1 1:2 1:3 1:4 0:3 O",
    },
};

struct MoveCase {
    Position nCount;
    std::string strCell;
    friend void PrintTo(const MoveCase& c, std::ostream* os)
    {
        *os << "(" << c.nCount[0] << ", " << c.nCount[1] << ", " << c.nCount[2] << ") " << c.strCell;
    }
};

std::vector<MoveCase> AllMoveCases()
{
    std::vector<MoveCase> cases;
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < 5; ++b) {
            std::istringstream row(MOVE_TABLE[a][b]);
            for (int32_t c = 0; c < 6; ++c) {
                std::string strCell;
                row >> strCell;
                cases.push_back({{a, b, c}, strCell});
            }
        }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<MoveCase>& info)
{
    const Position& n = info.param.nCount;
    return "a" + std::to_string(n[0]) + "_b" + std::to_string(n[1]) + "_c" + std::to_string(n[2]);
}

// A board at the position, with each stack's lowest slots removed so that the move must skip them.
class CPositionBoard : public CPlayBoard {
public:
    explicit CPositionBoard(const Position& nCount)
    {
        KeepHighestSlots(m_board, nCount);
        m_board.UpdateCounts();
    }
};

// One draw for each residue modulo 3, away from the small numbers.
constexpr int DRAW_FOR_RESIDUE[3] = {32766, 32767, 32765};

// Stack s = r mod 3, or the next non-empty one after it.
int32_t RandomStack(const Position& n, int32_t nResidue)
{
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        if (n[(nResidue + k) % STACK_COUNT] > 0)
            return (nResidue + k) % STACK_COUNT;
    return -1;
}

class ComputerMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ComputerMoveTest, SelectsTheTabledMove)
{
    const MoveCase& c = GetParam();
    const char kind = c.strCell[0];

    if (kind == '-') {
        // Never called with fewer than two pieces; it then takes nothing at all.
        CPositionBoard play(c.nCount);
        CScriptedDraws draws;
        bool bOpened = false;
        CComputerPlayer(draws.Source()).ChooseMove(play.m_board, bOpened);
        EXPECT_TRUE(SelectedSlots(play.m_board).empty());
        EXPECT_TRUE(play.m_repaints.empty());
        return;
    }

    if (kind == 'R') {
        for (int32_t nResidue = 0; nResidue < 3; ++nResidue) {
            CPositionBoard play(c.nCount);
            CScriptedDraws draws;
            draws.Push({DRAW_FOR_RESIDUE[nResidue]});
            bool bOpened = false;
            CComputerPlayer(draws.Source()).ChooseMove(play.m_board, bOpened);
            const int32_t nStack = RandomStack(c.nCount, nResidue);
            EXPECT_EQ(SelectedSlots(play.m_board), LowestPresentSlots(play.m_board, nStack, 1))
                << "r mod 3 = " << nResidue;
            EXPECT_EQ(draws.Used(), 1);
        }
        return;
    }

    if (kind == 'O') {
        struct Opening {
            std::vector<int> draws;
            std::vector<Slot> selected;
        };
        const Opening openings[] = {
            {{32767}, {{0, 0}, {0, 1}}}, {{1}, {{0, 0}, {0, 1}}}, {{32766, 32766}, {{0, 0}}},
            {{0, 32767}, {{1, 0}}},      {{2, 32765}, {{2, 0}}},
        };
        for (const Opening& opening : openings) {
            CPositionBoard play(c.nCount);
            CScriptedDraws draws;
            draws.Push(opening.draws);
            bool bOpened = true;
            CComputerPlayer(draws.Source()).ChooseMove(play.m_board, bOpened);
            EXPECT_EQ(SelectedSlots(play.m_board), opening.selected) << "first draw " << opening.draws.front();
            EXPECT_FALSE(bOpened);
            EXPECT_EQ(draws.Used(), static_cast<int>(opening.draws.size()));
        }
        return;
    }

    const int32_t nStack = c.strCell[0] - '0';
    const int32_t n = std::stoi(c.strCell.substr(2));
    ASSERT_LE(n, c.nCount[nStack]);
    CPositionBoard play(c.nCount);
    CScriptedDraws draws;
    bool bOpened = false;
    CComputerPlayer(draws.Source()).ChooseMove(play.m_board, bOpened);
    EXPECT_EQ(SelectedSlots(play.m_board), LowestPresentSlots(play.m_board, nStack, n));
    EXPECT_EQ(play.m_repaints.size(), static_cast<size_t>(n));
    // Rules that are not random leave the shared generator alone.
    EXPECT_EQ(draws.Used(), 0);
    EXPECT_FALSE(bOpened);
}

INSTANTIATE_TEST_SUITE_P(AllPositions, ComputerMoveTest, ::testing::ValuesIn(AllMoveCases()), CaseName);

TEST(ComputerPlayerTest, TakesTheLowestPresentSlotsOfItsStack)
{
    CPlayBoard play;
    play.m_board.PieceAt(0, 1).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(0, 2).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(1, 0).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(1, 1).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(1, 3).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(2, 0).SetState(PIECE_REMOVED);
    play.m_board.PieceAt(2, 1).SetState(PIECE_REMOVED);
    ASSERT_FALSE(play.m_board.UpdateCounts());
    ASSERT_EQ(PresentCounts(play.m_board), (Position{1, 1, 3}));

    bool bOpened = false;
    CComputerPlayer([] { return 0; }).ChooseMove(play.m_board, bOpened);
    EXPECT_EQ(SelectedSlots(play.m_board), (std::vector<Slot>{{2, 2}, {2, 3}}));
}

} // namespace
