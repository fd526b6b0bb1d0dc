// Tests of the board and its pieces: counts, the end test, rectangles, hit areas, selection and removal.
#include "BoardHelpers.h"
#include "PlayBoard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A piece that was never given a position sits at (-1, -1). The normal picture is 58 wide and 71
// high, which puts the right edge at -1 + 58 = 57 and the bottom at -1 + 71 = 70.
constexpr CRect UNPAINTED_RECT{-1, -1, 57, 70};

class BoardTest : public ::testing::Test {
protected:
    // Owns the board and records in m_repaints each rectangle the board asks to have repainted. It
    // must stay declared before m_board, which is a reference into it.
    CPlayBoard m_play;
    CBoard& m_board = m_play.m_board;
};

TEST_F(BoardTest, FreshBoardHoldsThreeFourFiveUnselectedPiecesAndIsNotOver)
{
    // GetCount returns stored numbers, so UpdateCounts runs before they are read. Its result is
    // false here because twelve pieces are left, not one.
    EXPECT_FALSE(m_board.UpdateCounts());
    EXPECT_EQ((Position{m_board.GetCount(0), m_board.GetCount(1), m_board.GetCount(2)}), (Position{3, 4, 5}));
    EXPECT_FALSE(m_board.AnySelected());
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const CPiece& piece = m_board.PieceAt(s, j);
            EXPECT_EQ(piece.GetStack(), s);
            EXPECT_EQ(piece.GetPicture(), &m_play.m_picture);
            EXPECT_EQ(piece.GetSelPicture(), &m_play.m_selPicture);
        }
    // The slots beyond a stack's size stay default pieces that nothing counts.
    for (const Slot& unused : {Slot{0, 3}, Slot{0, 4}, Slot{1, 4}}) {
        // Each stack has room for five slots, but stack 0 uses three and stack 1 four. The spare
        // ones belong to no stack (-1) and read as removed, so a scan by state passes over them.
        EXPECT_EQ(m_board.PieceAt(unused.first, unused.second).GetStack(), -1);
        EXPECT_EQ(m_board.PieceAt(unused.first, unused.second).GetState(), PIECE_REMOVED);
    }
    EXPECT_TRUE(m_play.m_repaints.empty());
}

TEST_F(BoardTest, ResetPiecesRestoresAFullUnselectedBoardWithoutRepainting)
{
    // Stack 1 is emptied, so slot (1, 3) is removed when it gets its mark below, while (2, 1) is
    // still present.
    KeepLowestSlots(m_board, {1, 0, 2});
    m_board.PieceAt(2, 1).SetSelected(1);
    m_board.PieceAt(1, 3).SetSelected(1); // a removed piece that still carries a mark
    m_board.ResetPieces();

    EXPECT_FALSE(m_board.UpdateCounts());
    EXPECT_EQ(PresentCounts(m_board), (Position{3, 4, 5}));
    EXPECT_EQ((Position{m_board.GetCount(0), m_board.GetCount(1), m_board.GetCount(2)}), (Position{3, 4, 5}));
    EXPECT_FALSE(m_board.AnySelected());
    EXPECT_EQ(m_board.PieceAt(1, 3).GetSelectedMark(), 0);
    EXPECT_TRUE(m_play.m_repaints.empty());
}

// A position and whether UpdateCounts must report the end for it. The friend PrintTo is found by
// GoogleTest and makes a failing case readable.
struct EndCase {
    Position nCount;
    bool bOneLeft;
    friend void PrintTo(const EndCase& c, std::ostream* os)
    {
        *os << "(" << c.nCount[0] << ", " << c.nCount[1] << ", " << c.nCount[2] << ") " << c.bOneLeft;
    }
};

class BoardEndTest : public BoardTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BoardEndTest, UpdateCountsIsTrueExactlyWhenOnePieceIsLeft)
{
    const EndCase& c = GetParam();
    // The fixture starts each case with a full board, so removing pieces is enough to reach any
    // position up to (3, 4, 5).
    KeepLowestSlots(m_board, c.nCount);
    EXPECT_EQ(m_board.UpdateCounts(), c.bOneLeft);
    EXPECT_EQ((Position{m_board.GetCount(0), m_board.GetCount(1), m_board.GetCount(2)}), c.nCount);
}

// A single piece ends the game in whichever stack it lies. An empty board does not count as the
// end, nor do two pieces, be they in one stack or in two.
INSTANTIATE_TEST_SUITE_P(Counts, BoardEndTest,
                         ::testing::Values(EndCase{{0, 0, 1}, true}, EndCase{{0, 1, 0}, true}, EndCase{{1, 0, 0}, true},
                                           EndCase{{0, 0, 0}, false}, EndCase{{1, 1, 0}, false},
                                           EndCase{{0, 0, 2}, false}, EndCase{{3, 4, 5}, false}));

TEST_F(BoardTest, CountsStayStaleUntilTheNextUpdate)
{
    // Stores the full counts first, so that the 5 read after the removal is known to be the old
    // number. Only the second update brings it to 5 - 2 = 3.
    m_board.UpdateCounts();
    m_board.SelectFromStack(2, 2);
    m_board.RemoveSelected();
    EXPECT_EQ(m_board.GetCount(2), 5);
    m_board.UpdateCounts();
    EXPECT_EQ(m_board.GetCount(2), 3);
}

TEST_F(BoardTest, BeforeTheFirstPaintEveryRectangleIsTheNormalPictureAtMinusOne)
{
    m_board.PieceAt(1, 1).SetSelected(1); // selection does not change the size
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            EXPECT_EQ(m_board.PieceAt(s, j).GetRect(), UNPAINTED_RECT) << s << "," << j;
}

struct HitCase {
    int32_t x;
    int32_t y;
    bool bHit;
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << "(" << c.x << ", " << c.y << ") " << c.bHit; }
};

class PieceHitTest : public BoardTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PieceHitTest, HitAreaIncludesAllFourEdges)
{
    const HitCase& c = GetParam();
    CPiece& piece = m_board.PieceAt(2, 4);
    // The rectangle follows from the position and the picture size: 20 + 58 = 78 and 40 + 71 =
    // 111.
    piece.SetPosition(20, 40);
    EXPECT_EQ(piece.GetRect(), (CRect{20, 40, 78, 111}));
    EXPECT_EQ(piece.HitTest(c.x, c.y), c.bHit);
    // A removed piece is hit nowhere, not even inside its picture.
    piece.SetState(PIECE_REMOVED);
    EXPECT_FALSE(piece.HitTest(c.x, c.y));
}

// The corners (20, 40) and (78, 111) are hits, and one pixel beyond any edge is a miss. Both right
// and bottom therefore belong to the piece.
INSTANTIATE_TEST_SUITE_P(Points, PieceHitTest,
                         ::testing::Values(HitCase{78, 111, true}, HitCase{20, 40, true}, HitCase{50, 70, true},
                                           HitCase{79, 40, false}, HitCase{20, 112, false}, HitCase{19, 40, false},
                                           HitCase{20, 39, false}));

TEST_F(BoardTest, SelectFromStackSkipsRemovedSlotsAndRepaintsEachSelectedPiece)
{
    // Different heights give each piece its own rectangle, so the recorded repaints show which
    // pieces were repainted and in what order.
    for (int32_t j = 0; j < 5; ++j)
        m_board.PieceAt(2, j).SetPosition(100, 10 * j);
    m_board.PieceAt(2, 0).SetState(PIECE_REMOVED);
    m_board.PieceAt(2, 2).SetState(PIECE_REMOVED);
    m_board.UpdateCounts();

    m_board.SelectFromStack(2, 2);

    // Slots 0 and 2 are gone, so a request for two gets 1 and 3; slot 4 is present but no longer
    // needed.
    EXPECT_EQ(SelectedSlots(m_board), (std::vector<Slot>{{2, 1}, {2, 3}}));
    EXPECT_EQ(m_play.m_repaints,
              (std::vector<CRect>{m_board.PieceAt(2, 1).GetRect(), m_board.PieceAt(2, 3).GetRect()}));
    EXPECT_EQ(m_board.GetCount(2), 3);
}

TEST_F(BoardTest, SelectFromStackForMoreThanPresentSelectsAllPresent)
{
    // Stack 1 loses slots 0 and 1 and keeps 2 and 3. A request for four then selects just these
    // two, with one repaint for each.
    KeepHighestSlots(m_board, {3, 2, 5});
    m_board.SelectFromStack(1, 4);
    EXPECT_EQ(SelectedSlots(m_board), (std::vector<Slot>{{1, 2}, {1, 3}}));
    EXPECT_EQ(m_play.m_repaints.size(), 2u);
}

TEST_F(BoardTest, RemoveSelectedRemovesAndUnmarksEachSelectedPieceWithOneRepaint)
{
    m_board.PieceAt(1, 0).SetPosition(5, 6);
    m_board.PieceAt(1, 0).SetSelected(1);
    m_board.PieceAt(1, 2).SetSelected(1);
    m_board.RemoveSelected();

    EXPECT_EQ(PresentCounts(m_board), (Position{3, 2, 5}));
    EXPECT_FALSE(m_board.AnySelected());
    // The raw mark is read as well because IsSelected is 0 for a removed piece whatever its mark,
    // so AnySelected could not reveal one left behind.
    EXPECT_EQ(m_board.PieceAt(1, 0).GetSelectedMark(), 0);
    EXPECT_EQ(m_board.PieceAt(1, 2).GetSelectedMark(), 0);
    // Piece (1, 2) was never positioned, hence the unpainted rectangle. The order of the two
    // repaints is left open.
    EXPECT_THAT(m_play.m_repaints, ::testing::UnorderedElementsAre(CRect{5, 6, 63, 77}, UNPAINTED_RECT));
}

TEST_F(BoardTest, RemoveSelectedWithNothingSelectedChangesNothing)
{
    KeepLowestSlots(m_board, {2, 4, 1});
    m_board.RemoveSelected();
    EXPECT_EQ(PresentCounts(m_board), (Position{2, 4, 1}));
    EXPECT_TRUE(m_play.m_repaints.empty());
}

TEST_F(BoardTest, RemovedPieceNeverCountsAsSelected)
{
    CPiece& piece = m_board.PieceAt(0, 1);
    piece.SetSelected(1);
    EXPECT_EQ(piece.IsSelected(), 1);
    // Only the state changes here; the mark set above is not cleared by the test, yet IsSelected
    // must turn to 0.
    piece.SetState(PIECE_REMOVED);
    EXPECT_EQ(piece.IsSelected(), 0);
    EXPECT_FALSE(m_board.AnySelected());
    // So a later removal neither repaints it nor brings it back.
    m_board.RemoveSelected();
    EXPECT_TRUE(m_play.m_repaints.empty());
    EXPECT_EQ(piece.GetState(), PIECE_REMOVED);
}

} // namespace
