// CBitmap on Windows: the owner of one GDI bitmap, with the interface our raster layer's CBitmap has.
#pragma once

#include "GdiDefs.h"

class CDC;

// Colour bitmaps are 32-bit DIB sections (top row first, so their pixels can be read back); monochrome
// bitmaps are the system's 1-bit bitmaps. The handle is deleted with the object.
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
    // Takes over a bitmap handle (it is deleted with this object); fails on a bitmap that holds one.
    bool Attach(HBITMAP hBitmap);
    // Fills *pBitmap and returns sizeof(BITMAP); 0 for an empty object.
    int GetObject(BITMAP* pBitmap) const;
    bool DeleteObject();
    bool IsNull() const { return m_hBitmap == nullptr; }
    HBITMAP GetSafeHandle() const { return m_hBitmap; }

    // COLORREF of one pixel (monochrome: 0 or 0x00FFFFFF); CLR_INVALID outside the bitmap.
    COLORREF GetPixel(int x, int y) const;

    int Width() const;
    int Height() const;
    int BitsPixel() const;

private:
    friend class CDC;
    HBITMAP m_hBitmap = nullptr;
    bool m_bOwned = true; // false for a context's own default bitmap, which the system keeps
    CDC* m_pSelectedIn = nullptr;
};
