// A piece picture of a fixed size, standing in for the loaded bitmaps.
#pragma once

#include "Piece.h"

class CFakePicture final : public CPiecePicture {
public:
    explicit CFakePicture(CSize size) : m_size(size) {}
    CSize GetSize() const override { return m_size; }

private:
    CSize m_size;
};
