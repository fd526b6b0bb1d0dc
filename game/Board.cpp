// The board: stacks, counts, selection and removal.
#include "Board.h"

CBoard::CBoard(CRepaintTarget& owner) : m_owner(owner)
{}

void CBoard::InitPieces(const CPiecePicture* pPicture, const CPiecePicture* pSelPicture)
{
    // Only the slots in use become present. The two spare slots of stack 0 and the one of stack 1
    // keep CPiece's default state, PIECE_REMOVED.
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            m_pieces[s][j].Init(s, pPicture, -1, -1, PIECE_PRESENT, pSelPicture, 0);
}

// No repaint here: the new game that follows repaints the whole board.
void CBoard::ResetPieces()
{
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            m_pieces[s][j].SetState(PIECE_PRESENT);
            m_pieces[s][j].SetSelected(0);
        }
}

bool CBoard::UpdateCounts()
{
    m_nCount = {0, 0, 0};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (m_pieces[s][j].GetState() == PIECE_PRESENT)
                ++m_nCount[s];
    // An empty board gives 0 and so false, just as two or more pieces do.
    return m_nCount[0] + m_nCount[1] + m_nCount[2] == 1;
}

int32_t CBoard::GetCount(int32_t nStack) const
{
    // The count as of the last UpdateCounts; selecting or removing pieces does not change it. A
    // stack outside 0 to 2 makes at() throw std::out_of_range.
    return m_nCount.at(nStack);
}

bool CBoard::AnySelected() const
{
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (m_pieces[s][j].IsSelected())
                return true;
    return false;
}

// Marks present pieces from slot 0 upwards until n are done or the stack ends. With slot 0 removed
// and n = 2, slots 1 and 2 are marked. A piece already selected counts towards n.
void CBoard::SelectFromStack(int32_t nStack, int32_t n)
{
    if (nStack < 0 || nStack >= STACK_COUNT || n <= 0)
        return;
    for (int32_t j = 0; j < SlotsInStack(nStack); ++j) {
        CPiece& piece = m_pieces[nStack][j];
        if (piece.GetState() != PIECE_PRESENT)
            continue;
        piece.SetSelected(1);
        m_owner.RepaintRect(piece.GetRect());
        if (--n == 0)
            break;
    }
}

void CBoard::RemoveSelected()
{
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            CPiece& piece = m_pieces[s][j];
            if (!piece.IsSelected())
                continue;
            // State and mark both change before the repaint is asked for, so a repaint done at
            // once already shows the slot empty.
            piece.SetState(PIECE_REMOVED);
            piece.SetSelected(0);
            m_owner.RepaintRect(piece.GetRect());
        }
}

CPiece& CBoard::PieceAt(int32_t nStack, int32_t nSlot)
{
    return m_pieces.at(nStack).at(nSlot);
}

const CPiece& CBoard::PieceAt(int32_t nStack, int32_t nSlot) const
{
    return m_pieces.at(nStack).at(nSlot);
}
