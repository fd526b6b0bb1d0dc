// A board put into a given position, for the picture comparisons between front ends (board_png, board_bmp,
// the web page's ?position=): the column order, and the pieces present and selected, one bit per piece at
// bit 5 * stack + slot.
#pragma once

#include "BoardView.h"

#include <cstdint>

// False when the rotation never came up.
inline bool SetBoardPosition(CBoardView& view, int32_t nRotation, uint32_t nPresent, uint32_t nSelected)
{
    // The rotation comes from the C library's generator: deal until it comes up.
    CTurnCycle& turns = view.GetTurnCycle();
    for (int n = 0; n < 1000 && (n == 0 || turns.GetRotation() != nRotation); ++n)
        view.StartNewGame();
    if (turns.GetRotation() != nRotation)
        return false;
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const uint32_t nBit = 1u << (5 * s + j);
            CPiece& piece = view.GetBoard().PieceAt(s, j);
            piece.SetState((nPresent & nBit) ? PIECE_PRESENT : PIECE_REMOVED);
            piece.SetSelected((nSelected & nBit) ? 1 : 0);
        }
    return true;
}
