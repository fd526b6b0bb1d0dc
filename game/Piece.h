// One piece of the board: its stack, pictures, position, state and selection mark.
#pragma once

#include "Geometry.h"

#include <cstdint>

constexpr int32_t PIECE_PRESENT = 1;
constexpr int32_t PIECE_REMOVED = -1;

// Anything a piece can show; the board only ever asks for its size.
class CPiecePicture {
public:
    virtual CSize GetSize() const = 0;

protected:
    ~CPiecePicture() = default;
};

class CPiece {
public:
    CPiece() = default;

    void Init(int32_t nStack, const CPiecePicture* pPicture, int32_t x, int32_t y, int32_t nState,
              const CPiecePicture* pSelPicture, int32_t bSelected);

    int32_t GetState() const { return m_nState; }
    void SetState(int32_t nState) { m_nState = nState; }
    void SetPosition(int32_t x, int32_t y);
    void SetSelected(int32_t bSelected) { m_bSelected = bSelected; }
    // 0 for a removed piece whatever its mark.
    int32_t IsSelected() const;
    CRect GetRect() const;
    // Inclusive on all four sides: one pixel wider and taller than the picture.
    bool HitTest(int32_t x, int32_t y) const;

    int32_t GetStack() const { return m_nStack; }
    int32_t GetX() const { return m_x; }
    int32_t GetY() const { return m_y; }
    int32_t GetSelectedMark() const { return m_bSelected; }
    const CPiecePicture* GetPicture() const { return m_pPicture; }
    const CPiecePicture* GetSelPicture() const { return m_pSelPicture; }

private:
    CSize PictureSize() const;

    int32_t m_nStack = -1;
    const CPiecePicture* m_pPicture = nullptr;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_nState = PIECE_REMOVED;
    const CPiecePicture* m_pSelPicture = nullptr;
    int32_t m_bSelected = 0;
};
