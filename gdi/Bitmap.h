// CBitmap: a colour (32-bit) or monochrome (1-bit) pixel buffer that a memory context can draw on.
#pragma once

#ifdef _WIN32
// On Windows the system's GDI draws; CBitmap wraps its objects, in a header the Windows front end's build supplies.
#include "WinBitmap.h"
#else

#include "GdiDefs.h"

#include <cstddef>
#include <vector>

class CDC;

// Pixels are kept top row first, rows without padding. Colour pixels are one uint32_t each, a COLORREF
// (0x00BBGGRR). Monochrome pixels are one byte each, 0x00 (0, black) or 0xFF (1, white), so that blits
// run whole bytes through the raster operation; the packed 1-bit layout appears only where bits come in
// (CreateBitmap) or a size is described (GetObject).
//
// A bitmap can be selected into one context at a time. DeleteObject refuses while it is selected;
// the destructor first puts the context's default bitmap back, so no context is left pointing at it.
class CBitmap {
public:
    CBitmap() = default;
    virtual ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // nPlanes must be 1 and nBitcount 1 or 32. lpBits may be null (all pixels 0). Otherwise, for 1 bit,
    // rows of 16-bit aligned bytes, most significant bit leftmost, 1 is white; for 32 bits, one
    // COLORREF per pixel. Fails on a bitmap that already holds pixels.
    bool CreateBitmap(int nWidth, int nHeight, unsigned nPlanes, unsigned nBitcount, const void* lpBits);
    // Same format as the bitmap now selected in pDC (a fresh memory context holds a 1x1 monochrome one).
    bool CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // Fills *pBitmap and returns sizeof(BITMAP); 0 for an empty object.
    int GetObject(BITMAP* pBitmap) const;
    bool DeleteObject();
    bool IsNull() const { return m_nBitsPixel == 0; }

    // COLORREF of one pixel (monochrome: 0 or 0x00FFFFFF); CLR_INVALID outside the bitmap.
    COLORREF GetPixel(int x, int y) const;
    // Monochrome bitmaps take the nearer of black and white.
    void SetPixel(int x, int y, COLORREF crColour);

    // The pixels of a 32-bit bitmap as COLORREF values, Width() a row; null for a monochrome bitmap.
    const uint32_t* Bits() const { return m_nBitsPixel == 32 ? m_colour.data() : nullptr; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    int BitsPixel() const { return m_nBitsPixel; }

private:
    friend class CDC;

    bool Allocate(int nWidth, int nHeight, int nBitsPixel, bool bStock);
    void Release();
    size_t Offset(int x, int y) const
    {
        return static_cast<size_t>(y) * static_cast<size_t>(m_nWidth) + static_cast<size_t>(x);
    }

    std::vector<uint32_t> m_colour; // 32-bit bitmaps
    std::vector<uint8_t> m_mono;    // 1-bit bitmaps
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nBitsPixel = 0;
    bool m_bStock = false; // a context's own default bitmap: not counted, never deleted by callers
    CDC* m_pSelectedIn = nullptr;
};
#endif
