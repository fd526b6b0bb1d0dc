// CDC on Windows: a GDI device context with the interface our raster layer's CDC has.
#pragma once

#include "Bitmap.h"
#include "GdiDefs.h"

// A memory context made here (CreateCompatibleDC) is deleted with the object; a context handed in by the
// window (Attach, for painting) only wraps its handle. SelectObject hands back the CBitmap displaced: the
// one selected before, or the context's own default bitmap, which it keeps for putting back.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // pDC may be null: a context compatible with the screen.
    bool CreateCompatibleDC(CDC* pDC);
    // Wraps a context that belongs to someone else (a window's paint context); Detach lets it go.
    void Attach(HDC hDC);
    void Detach();
    // Deselects the current bitmap (it stays alive) and frees the context.
    bool DeleteDC();
    bool IsNull() const { return m_hDC == nullptr; }
    HDC GetSafeHdc() const { return m_hDC; }

    CBitmap* SelectObject(CBitmap* pBitmap);
    CBitmap* GetCurrentBitmap() const { return m_pBitmap; }

    COLORREF SetBkColor(COLORREF crColour);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF crColour);
    COLORREF GetTextColor() const;
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    POINT SetViewportOrg(int x, int y);
    POINT GetViewportOrg() const;
    void DPtoLP(POINT* lpPoints, int nCount = 1) const;
    void LPtoDP(POINT* lpPoints, int nCount = 1) const;

    // Fills a rectangle given in logical units; the background colour is left as it was.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour);
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF crColour);
    bool BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, uint32_t dwRop);

private:
    friend class CBitmap;
    // Called by a bitmap that is destroyed while selected here: the default bitmap goes back in.
    void BitmapDestroyed(CBitmap* pBitmap);

    HDC m_hDC = nullptr;
    bool m_bOwned = false;
    CBitmap m_bmpDefault; // the context's own bitmap while another is selected
    CBitmap* m_pBitmap = nullptr;
};
