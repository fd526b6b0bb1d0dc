// The board: three stacks of 3, 4 and 5 pieces, their counts and the select/remove operations.
#pragma once

#include "Piece.h"

#include <array>
#include <cstdint>

constexpr int32_t STACK_COUNT = 3;
constexpr int32_t SLOT_COUNT = 5;

// Slots of stack s in use: 0 .. s + 2.
constexpr int32_t SlotsInStack(int32_t nStack)
{
    return nStack + 3;
}

// Whoever owns the board repaints a rectangle whenever a piece changes its look.
class CRepaintTarget {
public:
    virtual void RepaintRect(const CRect& rect) = 0;

protected:
    ~CRepaintTarget() = default;
};

class CBoard {
public:
    explicit CBoard(CRepaintTarget& owner);

    void InitPieces(const CPiecePicture* pPicture, const CPiecePicture* pSelPicture);
    void ResetPieces();
    // Recounts the stacks; true when exactly one piece is left on the whole board.
    bool UpdateCounts();
    int32_t GetCount(int32_t nStack) const;
    bool AnySelected() const;
    void SelectFromStack(int32_t nStack, int32_t n);
    void RemoveSelected();
    CPiece& PieceAt(int32_t nStack, int32_t nSlot);
    const CPiece& PieceAt(int32_t nStack, int32_t nSlot) const;

private:
    std::array<std::array<CPiece, SLOT_COUNT>, STACK_COUNT> m_pieces{};
    std::array<int32_t, STACK_COUNT> m_nCount{};
    CRepaintTarget& m_owner;
};
