// The keyboard cursor on the board: which piece it stands on and where each cursor key takes it.
#pragma once

#include "Board.h"

#include <cstdint>
#include <vector>

// A place on the screen: column k (0 to 2, left to right) and a slot of the stack shown there.
struct CBoardSpot {
    int32_t nColumn = 0;
    int32_t nSlot = 0;
    friend bool operator==(const CBoardSpot&, const CBoardSpot&) = default;
};

enum class CursorKey { Up, Down, Left, Right, Home, End };

class CBoardCursor {
public:
    // The stack shown in screen column k with the given column rotation.
    static int32_t StackOfColumn(int32_t nRotation, int32_t nColumn);
    // A column's slots as a person reads them: top row left to right, the centre, bottom row.
    static std::vector<int32_t> ReadingOrder(int32_t nStack);
    // The present pieces of a column, in reading order.
    static std::vector<int32_t> PresentSlots(const CBoard& board, int32_t nRotation, int32_t nColumn);
    static bool IsPresent(const CBoard& board, int32_t nRotation, const CBoardSpot& spot);

    // Where a key takes the cursor from spot; spot itself where the key cannot go further.
    static CBoardSpot Move(const CBoard& board, int32_t nRotation, const CBoardSpot& spot, CursorKey key);
    // Where the cursor goes once the piece at spot has gone: the next present piece of its column
    // in reading order, else the previous one, else the next column to the right, else to the left.
    static CBoardSpot Follow(const CBoard& board, int32_t nRotation, const CBoardSpot& spot);
    // The same column and slot on a new deal, or the column's first piece where that slot is unused.
    static CBoardSpot Redeal(const CBoard& board, int32_t nRotation, const CBoardSpot& spot);
    // The first present piece of the leftmost column that has one.
    static CBoardSpot First(const CBoard& board, int32_t nRotation);

private:
    // The nearest column in direction nStep (-1 or +1) with a present piece, or -1.
    static int32_t NeighbourColumn(const CBoard& board, int32_t nRotation, int32_t nColumn, int32_t nStep);
    // The same slot in another column when present there, else that column's first present piece.
    static CBoardSpot IntoColumn(const CBoard& board, int32_t nRotation, int32_t nColumn, int32_t nSlot);
};
