// A board with 58 x 71 pictures that records the rectangles it asks to repaint.
#pragma once

#include "Board.h"
#include "FakePicture.h"

#include <vector>

class CPlayBoard : public CRepaintTarget {
public:
    CPlayBoard() { m_board.InitPieces(&m_picture, &m_selPicture); }
    CPlayBoard(const CPlayBoard&) = delete;
    CPlayBoard& operator=(const CPlayBoard&) = delete;

    void RepaintRect(const CRect& rect) override { m_repaints.push_back(rect); }

    // The selected picture has another size on purpose: a piece's size is always its normal picture's.
    CFakePicture m_picture{CSize{58, 71}};
    CFakePicture m_selPicture{CSize{30, 20}};
    std::vector<CRect> m_repaints;
    CBoard m_board{*this};
};
