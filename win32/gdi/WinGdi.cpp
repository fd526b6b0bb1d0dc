// CDC and CBitmap on Windows: thin owners of GDI contexts and bitmaps; the system does the drawing.
#include "Gdi.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

// Wraps GDI contexts and bitmaps so that each handle made or taken over here is released once and
// counted while it lives. A CDC and the CBitmap selected in it point at each other, and
// SelectObject keeps both ends in step. That link lets a bitmap destroyed while selected have
// itself taken out first, and lets a context put its own default bitmap back before it goes. The
// drawing calls pass straight to the system and return a failure value or do nothing when there is
// no context.
std::atomic<int> g_nLiveDCs{0};
// Counts owned bitmaps only; a context's default bitmap is never added, so DeleteObject must not
// subtract it.
std::atomic<int> g_nLiveBitmaps{0};

// A 32-bit top-down DIB section; its pixels as 0x00RRGGBB words through ppBits.
HBITMAP CreateColourSection(int nWidth, int nHeight, uint32_t** ppBits)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height puts the top row first. At 32 bits rows have no padding, so pixel (x, y)
    // is word y * nWidth + x.
    bmi.bmiHeader.biHeight = -nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hBitmap && ppBits)
        *ppBits = static_cast<uint32_t*>(pBits);
    return hBitmap;
}

// COLORREF (0x00BBGGRR) and a DIB's 32-bit pixel (0x00RRGGBB) differ in the order of red and blue.
constexpr uint32_t SwapRedBlue(uint32_t n)
{
    // 0x00112233 becomes 0x00332211; the top byte is dropped.
    return ((n & 0xFF) << 16) | (n & 0xFF00) | ((n >> 16) & 0xFF);
}

} // namespace

GDI_LIVE_OBJECTS GdiLiveObjects()
{
    // Two separate loads, so the pair is not one snapshot if another thread is creating or
    // deleting objects.
    return GDI_LIVE_OBJECTS{g_nLiveDCs.load(), g_nLiveBitmaps.load()};
}

// ---- CBitmap

CBitmap::~CBitmap()
{
    // Must come before DeleteObject, which refuses a bitmap that is still selected.
    if (m_pSelectedIn)
        m_pSelectedIn->BitmapDestroyed(this);
    DeleteObject();
}

bool CBitmap::CreateBitmap(int nWidth, int nHeight, unsigned nPlanes, unsigned nBitcount, const void* lpBits)
{
    if (m_hBitmap || nWidth <= 0 || nHeight <= 0 || nPlanes != 1 || (nBitcount != 1 && nBitcount != 32))
        return false;
    if (nBitcount == 1) {
        m_hBitmap = ::CreateBitmap(nWidth, nHeight, 1, 1, lpBits);
    } else {
        uint32_t* pBits = nullptr;
        m_hBitmap = CreateColourSection(nWidth, nHeight, &pBits);
        if (m_hBitmap) {
            // Widened before multiplying, so that a large bitmap's pixel count does not overflow
            // int.
            const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
            if (lpBits) {
                const auto* pFrom = static_cast<const uint32_t*>(lpBits);
                for (size_t i = 0; i < nCount; ++i)
                    pBits[i] = SwapRedBlue(pFrom[i]);
            } else {
                std::memset(pBits, 0, nCount * sizeof(uint32_t));
            }
            ::GdiFlush();
        }
    }
    if (!m_hBitmap)
        return false;
    m_bOwned = true;
    ++g_nLiveBitmaps;
    return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hBitmap || !pDC || pDC->IsNull() || nWidth <= 0 || nHeight <= 0)
        return false;
    m_hBitmap = ::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight);
    if (!m_hBitmap)
        return false;
    m_bOwned = true;
    ++g_nLiveBitmaps;
    return true;
}

// On success ownership passes to this object, and the caller must not delete the handle. On
// failure it stays with the caller.
bool CBitmap::Attach(HBITMAP hBitmap)
{
    if (m_hBitmap || !hBitmap)
        return false;
    m_hBitmap = hBitmap;
    m_bOwned = true;
    ++g_nLiveBitmaps;
    return true;
}

int CBitmap::GetObject(BITMAP* pBitmap) const
{
    if (!m_hBitmap || !pBitmap)
        return 0;
    return ::GetObject(m_hBitmap, sizeof(BITMAP), pBitmap);
}

bool CBitmap::DeleteObject()
{
    // GDI cannot delete a bitmap selected in a context, so the caller has to select another one
    // first.
    if (!m_hBitmap || m_pSelectedIn)
        return false;
    if (m_bOwned) {
        ::DeleteObject(m_hBitmap);
        --g_nLiveBitmaps;
    }
    // Cleared even when the handle was not owned; the object can then be filled again.
    m_hBitmap = nullptr;
    return true;
}

COLORREF CBitmap::GetPixel(int x, int y) const
{
    if (!m_hBitmap || x < 0 || y < 0 || x >= Width() || y >= Height())
        return CLR_INVALID;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, m_hBitmap);
    const COLORREF cr = ::GetPixel(hDC, x, y);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return cr;
}

int CBitmap::Width() const
{
    BITMAP bm{};
    // The size is asked of the system each time rather than stored, and is 0 for an empty object.
    return GetObject(&bm) ? bm.bmWidth : 0;
}

int CBitmap::Height() const
{
    BITMAP bm{};
    return GetObject(&bm) ? bm.bmHeight : 0;
}

int CBitmap::BitsPixel() const
{
    BITMAP bm{};
    return GetObject(&bm) ? bm.bmBitsPixel : 0;
}

// ---- CDC

CDC::~CDC()
{
    // This runs before m_bmpDefault is destroyed, while the default bitmap can still be put back.
    if (m_bOwned)
        DeleteDC();
    else
        Detach();
}

bool CDC::CreateCompatibleDC(CDC* pDC)
{
    if (m_hDC)
        return false;
    m_hDC = ::CreateCompatibleDC(pDC ? pDC->GetSafeHdc() : nullptr);
    if (!m_hDC)
        return false;
    m_bOwned = true;
    ++g_nLiveDCs;
    return true;
}

// Ignored when a context is already held; the caller gets no sign of it.
void CDC::Attach(HDC hDC)
{
    if (m_hDC)
        return;
    m_hDC = hDC;
    m_bOwned = false;
}

void CDC::Detach()
{
    if (m_bOwned)
        return;
    // Clears the bitmap's link to this object and leaves the owner's context with the bitmap it
    // came with.
    if (m_pBitmap && m_pBitmap != &m_bmpDefault)
        SelectObject(&m_bmpDefault);
    m_hDC = nullptr;
}

bool CDC::DeleteDC()
{
    if (!m_hDC || !m_bOwned)
        return false;
    // The bitmap selected here stays alive; the context's own goes with the context.
    if (m_pBitmap && m_pBitmap != &m_bmpDefault)
        SelectObject(&m_bmpDefault);
    m_bmpDefault.m_pSelectedIn = nullptr;
    // Forgotten, not deleted: the system frees this bitmap together with the context.
    m_bmpDefault.m_hBitmap = nullptr;
    m_pBitmap = nullptr;
    ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_bOwned = false;
    --g_nLiveDCs;
    return true;
}

// The first selection of A returns the default bitmap, then selecting B returns A. Passing the
// returned pointer back in restores the earlier state; nullptr means nothing changed.
CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (!m_hDC || !pBitmap || !pBitmap->m_hBitmap)
        return nullptr;
    // GDI allows a bitmap in only one context at a time.
    if (pBitmap->m_pSelectedIn && pBitmap->m_pSelectedIn != this)
        return nullptr;
    const HGDIOBJ hOld = ::SelectObject(m_hDC, pBitmap->m_hBitmap);
    if (!hOld)
        return nullptr;
    CBitmap* pOld = m_pBitmap;
    if (!pOld) {
        // The first selection displaces the context's own bitmap: keep it to put back.
        m_bmpDefault.m_hBitmap = static_cast<HBITMAP>(hOld);
        // Not owned, so this wrapper never deletes the system's bitmap.
        m_bmpDefault.m_bOwned = false;
        pOld = &m_bmpDefault;
    }
    // Clear the old link before setting the new one: when the same bitmap is selected again, both
    // pointers are equal and the reverse order would leave it marked as unselected.
    pOld->m_pSelectedIn = nullptr;
    pBitmap->m_pSelectedIn = this;
    m_pBitmap = pBitmap;
    return pOld;
}

void CDC::BitmapDestroyed(CBitmap* pBitmap)
{
    // Selecting the default bitmap clears the dying bitmap's link, which lets its destructor
    // delete the handle.
    if (m_pBitmap == pBitmap && pBitmap != &m_bmpDefault)
        SelectObject(&m_bmpDefault);
}

COLORREF CDC::SetBkColor(COLORREF crColour)
{
    return m_hDC ? ::SetBkColor(m_hDC, crColour) : CLR_INVALID;
}

COLORREF CDC::GetBkColor() const
{
    return m_hDC ? ::GetBkColor(m_hDC) : CLR_INVALID;
}

COLORREF CDC::SetTextColor(COLORREF crColour)
{
    return m_hDC ? ::SetTextColor(m_hDC, crColour) : CLR_INVALID;
}

COLORREF CDC::GetTextColor() const
{
    return m_hDC ? ::GetTextColor(m_hDC) : CLR_INVALID;
}

int CDC::SetMapMode(int nMapMode)
{
    // Returns the previous mode; 0 is also what GDI gives for failure.
    return m_hDC ? ::SetMapMode(m_hDC, nMapMode) : 0;
}

int CDC::GetMapMode() const
{
    return m_hDC ? ::GetMapMode(m_hDC) : 0;
}

POINT CDC::SetViewportOrg(int x, int y)
{
    // Receives the previous origin; it stays (0, 0) when there is no context.
    POINT pt{};
    if (m_hDC)
        ::SetViewportOrgEx(m_hDC, x, y, &pt);
    return pt;
}

POINT CDC::GetViewportOrg() const
{
    POINT pt{};
    if (m_hDC)
        ::GetViewportOrgEx(m_hDC, &pt);
    return pt;
}

// Converts in place by the current map mode and origins: in MM_TEXT with the viewport origin at
// (10, 20), device (15, 25) becomes (5, 5). LPtoDP is the reverse.
void CDC::DPtoLP(POINT* lpPoints, int nCount) const
{
    if (m_hDC)
        ::DPtoLP(m_hDC, lpPoints, nCount);
}

void CDC::LPtoDP(POINT* lpPoints, int nCount) const
{
    if (m_hDC)
        ::LPtoDP(m_hDC, lpPoints, nCount);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour)
{
    if (!m_hDC)
        return;
    // The usual way: an opaque empty text draws the rectangle in the background colour.
    const COLORREF crOld = ::SetBkColor(m_hDC, crColour);
    // Right and bottom are exclusive: x = 5 with cx = 10 gives 15, filling columns 5 to 14 in
    // MM_TEXT.
    const RECT rc{x, y, x + cx, y + cy};
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, crOld);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return m_hDC ? ::GetPixel(m_hDC, x, y) : CLR_INVALID;
}

void CDC::SetPixel(int x, int y, COLORREF crColour)
{
    if (m_hDC)
        ::SetPixel(m_hDC, x, y, crColour);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, uint32_t dwRop)
{
    if (!m_hDC)
        return false;
    // A null source suits raster operations that read none, such as BLACKNESS.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->GetSafeHdc() : nullptr, xSrc, ySrc, dwRop) != FALSE;
}
