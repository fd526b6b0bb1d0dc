// Small helpers that arrange and read a board directly, without going through its counts.
#pragma once

#include "Board.h"
#include "MisereNim.h"

#include <array>
#include <ostream>
#include <utility>
#include <vector>

using Slot = std::pair<int32_t, int32_t>; // stack, slot

// Readable rectangles in test failures.
inline void PrintTo(const CRect& rect, std::ostream* os)
{
    *os << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}

// Leaves nCount[s] pieces in each stack s, removing its lowest slots so that moves must skip them.
inline void KeepHighestSlots(CBoard& board, const Position& nCount)
{
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s) - nCount[s]; ++j)
            board.PieceAt(s, j).SetState(PIECE_REMOVED);
}

// Leaves nCount[s] pieces in each stack s, removing its highest slots.
inline void KeepLowestSlots(CBoard& board, const Position& nCount)
{
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = nCount[s]; j < SlotsInStack(s); ++j)
            board.PieceAt(s, j).SetState(PIECE_REMOVED);
}

inline Position PresentCounts(const CBoard& board)
{
    Position n{};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            n[s] += board.PieceAt(s, j).GetState() == PIECE_PRESENT;
    return n;
}

inline std::vector<Slot> SelectedSlots(const CBoard& board)
{
    std::vector<Slot> slots;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (board.PieceAt(s, j).IsSelected())
                slots.emplace_back(s, j);
    return slots;
}

// The first n present slots of a stack, in slot order.
inline std::vector<Slot> LowestPresentSlots(const CBoard& board, int32_t nStack, int32_t n)
{
    std::vector<Slot> slots;
    for (int32_t j = 0; j < SlotsInStack(nStack) && static_cast<int32_t>(slots.size()) < n; ++j)
        if (board.PieceAt(nStack, j).GetState() == PIECE_PRESENT)
            slots.emplace_back(nStack, j);
    return slots;
}
