// The keyboard cursor's moves: pure functions of the board, the column rotation and the cursor's place.
#include "BoardCursor.h"

#include <algorithm>

namespace {

// Top left, top right, centre, bottom left, bottom right.
constexpr int32_t READING_ORDER[SLOT_COUNT] = {0, 2, 4, 1, 3};

} // namespace

// The second remainder keeps the result in 0 to 2 for a negative sum too: rotation -1 and column 0
// give -1, then 2, then 2. Rotation 2 and column 2 give 4, then 1.
int32_t CBoardCursor::StackOfColumn(int32_t nRotation, int32_t nColumn)
{
    return (((nRotation + nColumn) % STACK_COUNT) + STACK_COUNT) % STACK_COUNT;
}

// Filters the five-slot order by the size of the stack: three slots give 0, 2, 1 and four give 0,
// 2, 1, 3.
std::vector<int32_t> CBoardCursor::ReadingOrder(int32_t nStack)
{
    std::vector<int32_t> slots;
    for (const int32_t j : READING_ORDER)
        if (j < SlotsInStack(nStack))
            slots.push_back(j);
    return slots;
}

std::vector<int32_t> CBoardCursor::PresentSlots(const CBoard& board, int32_t nRotation, int32_t nColumn)
{
    const int32_t nStack = StackOfColumn(nRotation, nColumn);
    std::vector<int32_t> slots;
    for (const int32_t j : ReadingOrder(nStack))
        if (board.PieceAt(nStack, j).GetState() == PIECE_PRESENT)
            slots.push_back(j);
    return slots;
}

// Column and slot are checked before the piece is looked up, so a spot outside the board gives
// false.
bool CBoardCursor::IsPresent(const CBoard& board, int32_t nRotation, const CBoardSpot& spot)
{
    if (spot.nColumn < 0 || spot.nColumn >= STACK_COUNT || spot.nSlot < 0)
        return false;
    const int32_t nStack = StackOfColumn(nRotation, spot.nColumn);
    return spot.nSlot < SlotsInStack(nStack) && board.PieceAt(nStack, spot.nSlot).GetState() == PIECE_PRESENT;
}

// The search starts beside nColumn, skips empty columns and does not wrap round. nStep must not be
// 0, or the loop could stay on one empty column forever.
int32_t CBoardCursor::NeighbourColumn(const CBoard& board, int32_t nRotation, int32_t nColumn, int32_t nStep)
{
    for (int32_t k = nColumn + nStep; k >= 0 && k < STACK_COUNT; k += nStep)
        if (!PresentSlots(board, nRotation, k).empty())
            return k;
    return -1;
}

// In an empty column the spot comes back with the slot asked for, so the result need not hold a
// piece. Move and Follow pass only columns that have one; Redeal may not.
CBoardSpot CBoardCursor::IntoColumn(const CBoard& board, int32_t nRotation, int32_t nColumn, int32_t nSlot)
{
    if (IsPresent(board, nRotation, {nColumn, nSlot}))
        return {nColumn, nSlot};
    const std::vector<int32_t> slots = PresentSlots(board, nRotation, nColumn);
    return {nColumn, slots.empty() ? nSlot : slots.front()};
}

// An empty board also gives column 0, slot 0, so the result alone does not prove that a piece is
// there.
CBoardSpot CBoardCursor::First(const CBoard& board, int32_t nRotation)
{
    for (int32_t k = 0; k < STACK_COUNT; ++k) {
        const std::vector<int32_t> slots = PresentSlots(board, nRotation, k);
        if (!slots.empty())
            return {k, slots.front()};
    }
    return {0, 0};
}

// Up and Down walk the reading order, not the geometry: on a full five-piece stack, Down from the
// top left (0) goes to the top right (2), then to the centre (4).
CBoardSpot CBoardCursor::Move(const CBoard& board, int32_t nRotation, const CBoardSpot& spot, CursorKey key)
{
    // A cursor left on a removed piece first finds its way back onto the board.
    if (key != CursorKey::Home && key != CursorKey::End && !IsPresent(board, nRotation, spot))
        return Follow(board, nRotation, spot);

    // For the four arrow keys the check above guarantees that the slot is found, so the steps to
    // its neighbours stay in range. Home and End skip that check and must not use the iterator.
    const std::vector<int32_t> slots = PresentSlots(board, nRotation, spot.nColumn);
    const auto it = std::find(slots.begin(), slots.end(), spot.nSlot);
    switch (key) {
    case CursorKey::Up:
        return it == slots.begin() ? spot : CBoardSpot{spot.nColumn, *(it - 1)};
    case CursorKey::Down:
        return it + 1 == slots.end() ? spot : CBoardSpot{spot.nColumn, *(it + 1)};
    case CursorKey::Left:
    case CursorKey::Right: {
        const int32_t k = NeighbourColumn(board, nRotation, spot.nColumn, key == CursorKey::Left ? -1 : 1);
        return k < 0 ? spot : IntoColumn(board, nRotation, k, spot.nSlot);
    }
    case CursorKey::Home:
        return First(board, nRotation);
    // Mirrors Home by column only: it lands on the first piece of the rightmost column in use, not
    // on its last.
    case CursorKey::End:
        for (int32_t k = STACK_COUNT - 1; k >= 0; --k) {
            const std::vector<int32_t> present = PresentSlots(board, nRotation, k);
            if (!present.empty())
                return {k, present.front()};
        }
        return spot;
    }
    return spot;
}

// With slot 4 gone from a five-piece stack, the order 0, 2, 4, 1, 3 is searched from 1 onwards,
// then back from 2. Other columns are tried only when this one is empty.
CBoardSpot CBoardCursor::Follow(const CBoard& board, int32_t nRotation, const CBoardSpot& spot)
{
    if (IsPresent(board, nRotation, spot))
        return spot;
    const int32_t nStack = StackOfColumn(nRotation, spot.nColumn);
    const std::vector<int32_t> order = ReadingOrder(nStack);
    const auto at = std::find(order.begin(), order.end(), spot.nSlot);
    if (at != order.end()) {
        for (auto it = at + 1; it != order.end(); ++it)
            if (IsPresent(board, nRotation, {spot.nColumn, *it}))
                return {spot.nColumn, *it};
        // The step back happens inside the test, so the return below reads the slot just tested.
        for (auto it = at; it != order.begin();)
            if (IsPresent(board, nRotation, {spot.nColumn, *--it}))
                return {spot.nColumn, *it};
    } else if (const std::vector<int32_t> present = PresentSlots(board, nRotation, spot.nColumn); !present.empty()) {
        // Reached when the stack shown here has no such slot at all, such as slot 4 in a stack of
        // three.
        return {spot.nColumn, present.front()};
    }
    for (const int32_t nStep : {1, -1}) {
        const int32_t k = NeighbourColumn(board, nRotation, spot.nColumn, nStep);
        if (k >= 0)
            return IntoColumn(board, nRotation, k, spot.nSlot);
    }
    // Nothing is left on the board: the cursor waits where it is for the next deal.
    return spot;
}

// Unlike Follow, this does not leave the column, even when no piece is present there.
CBoardSpot CBoardCursor::Redeal(const CBoard& board, int32_t nRotation, const CBoardSpot& spot)
{
    if (IsPresent(board, nRotation, spot))
        return spot;
    return IntoColumn(board, nRotation, spot.nColumn, spot.nSlot);
}
