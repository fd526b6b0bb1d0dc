// Where the keyboard cursor lands: every key over boards with removed pieces, in each column rotation.
#include "BoardCursor.h"
#include "FakePicture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <ostream>
#include <vector>

namespace {

// Checks the keyboard cursor's moves against boards built piece by piece, with repainting stubbed
// out by an empty target. Tables of cases name the removed pieces, a starting spot and the
// expected spot; each case gets a fresh CursorBoard, which is passed with a rotation to
// CBoardCursor. Spots count columns from the left as shown, while removals name stacks, so the
// rotation is needed to relate the two.
class CNoRepaint final : public CRepaintTarget {
public:
    void RepaintRect(const CRect&) override {}
};

// Names a stack, not a column: in rotation 1, stack 0 is the right column.
struct Removed {
    int32_t nStack;
    std::vector<int32_t> slots; // empty: the whole stack
};

struct BoardCase {
    const char* pszName;
    // Not applied to the board itself; the tests hand it to CBoardCursor as a separate argument.
    int32_t nRotation;
    std::vector<Removed> removed;
};

// A board with all pieces present except those the case lists. Only c.removed is read here, so one
// board can be asked about in several rotations.
class CursorBoard {
public:
    explicit CursorBoard(const BoardCase& c) : m_board(m_target)
    {
        m_board.InitPieces(&m_picture, &m_picture);
        // The loop runs over the stack's own slots, so a listed slot the stack does not have is
        // ignored. An empty list matches every slot and clears the stack.
        for (const Removed& r : c.removed)
            for (int32_t j = 0; j < SlotsInStack(r.nStack); ++j)
                if (r.slots.empty() || std::find(r.slots.begin(), r.slots.end(), j) != r.slots.end())
                    m_board.PieceAt(r.nStack, j).SetState(PIECE_REMOVED);
    }
    const CBoard& Get() const { return m_board; }

private:
    // m_board is constructed from m_target and is given pointers to m_picture. Both are declared
    // first, so they exist before it and are destroyed after it.
    CNoRepaint m_target;
    CFakePicture m_picture{{58, 71}};
    CBoard m_board;
};

const char* KeyName(CursorKey key)
{
    switch (key) {
    case CursorKey::Up:
        return "Up";
    case CursorKey::Down:
        return "Down";
    case CursorKey::Left:
        return "Left";
    case CursorKey::Right:
        return "Right";
    case CursorKey::Home:
        return "Home";
    case CursorKey::End:
        return "End";
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "?";
}

} // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CBoardSpot, outside the unnamed one above. It makes failed comparisons and PrintToString show
// column and slot.
void PrintTo(const CBoardSpot& spot, std::ostream* os)
{
    *os << "{column " << spot.nColumn << ", slot " << spot.nSlot << "}";
}

// Stack n has n + 3 slots. Slots 0 and 2 are the top row, 4 the centre, 1 and 3 the bottom row, so
// the reading order is not the numeric one; a smaller stack drops the slots it lacks.
TEST(BoardCursor, ColumnsAreReadTopRowThenCentreThenBottomRow)
{
    EXPECT_EQ(CBoardCursor::ReadingOrder(0), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(CBoardCursor::ReadingOrder(1), (std::vector<int32_t>{0, 2, 1, 3}));
    EXPECT_EQ(CBoardCursor::ReadingOrder(2), (std::vector<int32_t>{0, 2, 4, 1, 3}));
    // Rotation 1 shows the stacks of 4, 5 and 3 pieces from the left.
    EXPECT_EQ(CBoardCursor::StackOfColumn(1, 0), 1);
    // The expected stacks fit (rotation + column) % 3: here (1 + 2) % 3 = 0.
    EXPECT_EQ(CBoardCursor::StackOfColumn(1, 2), 0);
    EXPECT_EQ(CBoardCursor::StackOfColumn(2, 1), 0);
}

TEST(BoardCursor, KeysLandWhereAPersonReadingTheBoardExpects)
{
    // Rotation 0: columns hold stacks 0, 1, 2 (3, 4, 5 pieces); 1: stacks 1, 2, 0; 2: stacks 2, 0, 1.
    struct Case {
        BoardCase board;
        CBoardSpot from;
        CursorKey key;
        CBoardSpot to;
    };
    const BoardCase full0{"full, rotation 0", 0, {}};
    const BoardCase full1{"full, rotation 1", 1, {}};
    const BoardCase full2{"full, rotation 2", 2, {}};
    // Read the removals through the rotation: "rotation 1, right column empty" clears stack 0,
    // since (1 + 2) % 3 = 0. For a sideways fallback, take Left from {1, 0} with the top left of
    // the three gone: slot 0 is missing in column 0, and the order 0, 2, 1 next offers slot 2,
    // hence {0, 2}.
    const std::vector<Case> cases = {
        // Up and Down follow the reading order 0, 2, 4, 1, 3 and stop at the ends.
        {full0, {0, 0}, CursorKey::Down, {0, 2}},
        {full0, {0, 2}, CursorKey::Down, {0, 1}},
        {full0, {0, 1}, CursorKey::Down, {0, 1}},
        {full0, {0, 0}, CursorKey::Up, {0, 0}},
        {full0, {2, 2}, CursorKey::Down, {2, 4}},
        {full0, {2, 4}, CursorKey::Down, {2, 1}},
        {full0, {2, 1}, CursorKey::Up, {2, 4}},
        {full0, {2, 3}, CursorKey::Down, {2, 3}},
        {full1, {0, 1}, CursorKey::Down, {0, 3}},
        {full1, {1, 2}, CursorKey::Down, {1, 4}},
        {{"rotation 0, centre and top right of the five gone", 0, {{2, {2, 4}}}}, {2, 0}, CursorKey::Down, {2, 1}},
        {{"rotation 2, top row of the five gone", 2, {{2, {0, 2}}}}, {0, 4}, CursorKey::Up, {0, 4}},
        // Left and Right keep the slot where it exists and is present, else the first present piece.
        {full0, {0, 0}, CursorKey::Right, {1, 0}},
        {full0, {1, 3}, CursorKey::Right, {2, 3}},
        {full0, {2, 4}, CursorKey::Left, {1, 0}},
        {full0, {2, 0}, CursorKey::Right, {2, 0}},
        {full0, {0, 1}, CursorKey::Left, {0, 1}},
        {full1, {1, 4}, CursorKey::Right, {2, 0}},
        {full1, {1, 3}, CursorKey::Right, {2, 0}},
        {full1, {1, 3}, CursorKey::Left, {0, 3}},
        {full2, {1, 2}, CursorKey::Left, {0, 2}},
        {full2, {0, 3}, CursorKey::Right, {1, 0}},
        {{"rotation 0, top right of the four gone", 0, {{1, {2}}}}, {0, 2}, CursorKey::Right, {1, 0}},
        {{"rotation 0, top left of the three gone", 0, {{0, {0}}}}, {1, 0}, CursorKey::Left, {0, 2}},
        // Empty columns are skipped; with nothing beyond, the cursor stays.
        {{"rotation 0, middle column empty", 0, {{1, {}}}}, {0, 0}, CursorKey::Right, {2, 0}},
        {{"rotation 0, middle column empty", 0, {{1, {}}}}, {2, 4}, CursorKey::Left, {0, 0}},
        {{"rotation 1, right column empty", 1, {{0, {}}}}, {1, 1}, CursorKey::Right, {1, 1}},
        {{"rotation 2, left two columns empty", 2, {{2, {}}, {0, {}}}}, {2, 1}, CursorKey::Left, {2, 1}},
        // Home and End: first present piece of the leftmost and rightmost non-empty column.
        {full0, {1, 3}, CursorKey::Home, {0, 0}},
        {full0, {1, 3}, CursorKey::End, {2, 0}},
        {{"rotation 1, left column empty, top left of the right gone", 1, {{1, {}}, {0, {0}}}},
         {1, 3},
         CursorKey::Home,
         {1, 0}},
        {{"rotation 1, left column empty, top left of the right gone", 1, {{1, {}}, {0, {0}}}},
         {1, 3},
         CursorKey::End,
         {2, 2}},
        {{"rotation 2, right column empty, top row of the left gone", 2, {{1, {}}, {2, {0, 2}}}},
         {1, 1},
         CursorKey::End,
         {1, 0}},
        {{"rotation 2, right column empty, top row of the left gone", 2, {{1, {}}, {2, {0, 2}}}},
         {1, 1},
         CursorKey::Home,
         {0, 4}},
    };
    for (const Case& c : cases) {
        const CursorBoard board(c.board);
        // The message names board, key and start, since a failed EXPECT_EQ does not end the loop
        // and many cases share this line.
        EXPECT_EQ(CBoardCursor::Move(board.Get(), c.board.nRotation, c.from, c.key), c.to)
            << c.board.pszName << ": " << KeyName(c.key) << " from " << ::testing::PrintToString(c.from);
    }
}

// Here the starting spot is usually a piece already gone, and Follow must find the cursor a new
// place without any key.
TEST(BoardCursor, RemovedPieceHandsTheCursorOnInReadingOrder)
{
    struct Case {
        BoardCase board;
        CBoardSpot at;
        CBoardSpot to;
    };
    // With only slot 0 of the five left and the cursor at slot 2, the later slots 4, 1 and 3 are
    // gone, so it steps back to 0. With the right column empty there is nothing further right, so
    // it goes left: {2, 3} becomes {1, 3}, but {2, 4} becomes {1, 0} because the four-piece stack
    // has no slot 4.
    const std::vector<Case> cases = {
        // The next present piece of its column, else the previous one...
        {{"rotation 0, top right of the five gone", 0, {{2, {2}}}}, {2, 2}, {2, 4}},
        {{"rotation 0, all of the five but its top left gone", 0, {{2, {1, 2, 3, 4}}}}, {2, 2}, {2, 0}},
        {{"rotation 1, bottom row of the four gone", 1, {{1, {1, 3}}}}, {0, 3}, {0, 2}},
        {{"rotation 2, top left and centre of the five gone", 2, {{2, {0, 4}}}}, {0, 4}, {0, 1}},
        // ...else as Right would go, else as Left would.
        {{"rotation 1, left column empty", 1, {{1, {}}}}, {0, 1}, {1, 1}},
        {{"rotation 0, right column empty", 0, {{2, {}}}}, {2, 3}, {1, 3}},
        {{"rotation 0, right column empty", 0, {{2, {}}}}, {2, 4}, {1, 0}},
        {{"rotation 2, left two columns empty", 2, {{2, {}}, {0, {}}}}, {0, 4}, {2, 0}},
        {{"rotation 2, right two columns empty", 2, {{0, {}}, {1, {}}}}, {2, 3}, {0, 3}},
        // A present piece keeps it.
        {{"rotation 0, full", 0, {}}, {1, 2}, {1, 2}},
    };
    for (const Case& c : cases) {
        const CursorBoard board(c.board);
        EXPECT_EQ(CBoardCursor::Follow(board.Get(), c.board.nRotation, c.at), c.to)
            << c.board.pszName << ": from " << ::testing::PrintToString(c.at);
    }
}

TEST(BoardCursor, NewDealKeepsColumnAndSlotWhereTheStackHasIt)
{
    // One full board serves all three rotations below, because the rotation is only an argument of
    // the calls.
    const CursorBoard full0({"full, rotation 0", 0, {}});
    EXPECT_EQ(CBoardCursor::First(full0.Get(), 0), (CBoardSpot{0, 0}));
    EXPECT_EQ(CBoardCursor::Redeal(full0.Get(), 0, {2, 4}), (CBoardSpot{2, 4}));
    // Rotation 1 puts the three-piece stack on the right: it has no centre and no bottom right.
    EXPECT_EQ(CBoardCursor::Redeal(full0.Get(), 1, {2, 4}), (CBoardSpot{2, 0}));
    // Column 1 in rotation 2 is stack (2 + 1) % 3 = 0, whose three slots do not include 3, so the
    // cursor falls back to slot 0.
    EXPECT_EQ(CBoardCursor::Redeal(full0.Get(), 2, {1, 3}), (CBoardSpot{1, 0}));
    // Column 0 in rotation 2 is the five-piece stack, the only one with a slot 4, so the spot is
    // kept.
    EXPECT_EQ(CBoardCursor::Redeal(full0.Get(), 2, {0, 4}), (CBoardSpot{0, 4}));
}
