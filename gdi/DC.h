// CDC: a memory device context that draws on the bitmap selected into it.
#pragma once

#ifdef _WIN32
// On Windows the system's GDI draws; CDC wraps its objects, in a header the Windows front end's build supplies.
#include "WinDC.h"
#else

#include "Bitmap.h"
#include "GdiDefs.h"

// Every context here is a memory context. Coordinates given to it are logical: in the text mode,
// device = logical + viewport origin. A created context starts with its own 1x1 monochrome bitmap
// selected, white background and black text colour, the text mode and origin (0, 0). The pattern
// of raster operations is the default brush, solid white.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // pDC may be null; all our contexts are compatible with each other.
    bool CreateCompatibleDC(CDC* pDC);
    // Deselects the current bitmap (it stays alive) and frees the context.
    bool DeleteDC();
    bool IsNull() const { return !m_bCreated; }

    // Returns the bitmap displaced, or null if the bitmap is empty or selected in another context.
    CBitmap* SelectObject(CBitmap* pBitmap);
    CBitmap* GetCurrentBitmap() const { return m_pBitmap; }

    COLORREF SetBkColor(COLORREF crColour);
    COLORREF GetBkColor() const { return m_bCreated ? m_crBk : CLR_INVALID; }
    COLORREF SetTextColor(COLORREF crColour);
    COLORREF GetTextColor() const { return m_bCreated ? m_crText : CLR_INVALID; }
    // Returns the previous mode, or 0 for a mode other than MM_TEXT (the mode is then kept).
    int SetMapMode(int nMapMode);
    int GetMapMode() const { return m_bCreated ? m_nMapMode : 0; }
    POINT SetViewportOrg(int x, int y);
    POINT GetViewportOrg() const { return m_ptViewportOrg; }
    void DPtoLP(POINT* lpPoints, int nCount = 1) const;
    void LPtoDP(POINT* lpPoints, int nCount = 1) const;

    // Fills a rectangle given in logical units; the background colour is left as it was.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour);
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF crColour);

    // Combines pattern, source and destination bit by bit through the truth table in bits 16 to 23
    // of dwRop. Colour to monochrome: source pixels equal to the source's background colour become 1.
    // Monochrome to colour: 1 takes this context's background colour, 0 its text colour. Clipped to
    // both bitmaps. pSrcDC may be null when the operation does not use a source.
    bool BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, uint32_t dwRop);

private:
    friend class CBitmap;

    // Called by a bitmap that is destroyed while selected here.
    void BitmapDestroyed(CBitmap* pBitmap);

    bool m_bCreated = false;
    CBitmap m_bmpDefault;
    CBitmap* m_pBitmap = nullptr;
    COLORREF m_crBk = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    int m_nMapMode = MM_TEXT;
    POINT m_ptViewportOrg;
};
#endif
