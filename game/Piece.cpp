// One piece of the board.
#include "Piece.h"

void CPiece::Init(int32_t nStack, const CPiecePicture* pPicture, int32_t x, int32_t y, int32_t nState,
                  const CPiecePicture* pSelPicture, int32_t bSelected)
{
    m_nStack = nStack;
    m_pPicture = pPicture;
    m_x = x;
    m_y = y;
    m_nState = nState;
    m_pSelPicture = pSelPicture;
    m_bSelected = bSelected;
}

void CPiece::SetPosition(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
}

int32_t CPiece::IsSelected() const
{
    // SetState leaves the mark alone, so a removed piece may still carry one.
    return m_nState == PIECE_REMOVED ? 0 : m_bSelected;
}

// The size is asked of the normal picture at every use, never stored.
CSize CPiece::PictureSize() const
{
    return m_pPicture ? m_pPicture->GetSize() : CSize{};
}

CRect CPiece::GetRect() const
{
    const CSize size = PictureSize();
    // Without a normal picture the size is (0, 0) and the rectangle is empty.
    return CRect{m_x, m_y, m_x + size.cx, m_y + size.cy};
}

bool CPiece::HitTest(int32_t x, int32_t y) const
{
    if (m_nState == PIECE_REMOVED)
        return false;
    const CSize size = PictureSize();
    // With m_x at 10 and a picture 32 wide, x hits from 10 to 42, while the last pixel inside
    // GetRect is 41.
    return m_x <= x && x <= m_x + size.cx && m_y <= y && y <= m_y + size.cy;
}
