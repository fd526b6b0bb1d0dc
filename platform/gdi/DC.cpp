// CDC: memory device contexts, their attributes, solid fills and BitBlt with ternary raster operations.
#include "DC.h"

#include "GdiInternal.h"

#include <algorithm>
#include <vector>

// Draws on bitmaps held in memory as rows of 32-bit values, one per pixel, for 1-bit bitmaps too.
// A context has to be created before it draws, and from then until it is deleted it holds a
// bitmap, either its own or one the caller selected. Context and bitmap point at each other, and
// selecting, deleting and destroying a bitmap keep both pointers in step. A blit checks the
// operation, clips in device coordinates, turns the raster code into four masks and runs one pixel
// loop, converting source pixels first where the two formats differ.
std::atomic<int> g_nGdiLiveDCs{0};

GDI_LIVE_OBJECTS GdiLiveObjects()
{
    // The two counters are read one after the other, so the pair is not a single snapshot if
    // another thread creates or deletes objects meanwhile.
    return GDI_LIVE_OBJECTS{g_nGdiLiveDCs.load(), g_nGdiLiveBitmaps.load()};
}

namespace {

// The four outcomes of a raster operation for a white pattern, as all-ones or all-zero colour masks,
// indexed by source bit and destination bit.
struct ROP_MASKS {
    uint32_t m00, m01, m10, m11;
};

// Only the upper half of the table is read, since the pattern bit is fixed at 1. SRCAND has table
// 0x88, bits 3 and 7: bit 7 sets m11 and the other three masks stay 0, which gives S & D.
ROP_MASKS MasksFor(uint32_t dwRop)
{
    const uint32_t nTable = (dwRop >> 16) & 0xFF;
    // Bit 4*P + 2*S + D of the table, with P = 1.
    const auto outcome = [nTable](unsigned s, unsigned d) {
        return ((nTable >> (4 + 2 * s + d)) & 1) ? GDI_MONO_WHITE : 0u;
    };
    return ROP_MASKS{outcome(0, 0), outcome(0, 1), outcome(1, 0), outcome(1, 1)};
}

// Whether the result depends on the source for some pattern and destination.
bool UsesSource(uint32_t dwRop)
{
    // Compares the table entries for S = 0 with those for S = 1 by shifting the latter down two
    // places; 0x33 keeps the four S = 0 positions. SRCCOPY: 0x33 ^ 0xCC = 0xFF, masked 0x33, so
    // the source matters. PATCOPY: 0x3C ^ 0xF0 = 0xCC, masked 0, so it does not.
    const uint32_t nTable = (dwRop >> 16) & 0xFF;
    return (((nTable >> 2) ^ nTable) & 0x33) != 0;
}

struct SAME_FORMAT {
    uint32_t operator()(uint32_t v) const { return v; }
};
// The match is exact: a colour differing from the background in one bit becomes 0.
struct COLOUR_TO_MONO {
    uint32_t crBk;
    uint32_t operator()(uint32_t v) const { return v == crBk ? GDI_MONO_WHITE : 0u; }
};
struct MONO_TO_COLOUR {
    uint32_t crBk;
    uint32_t crText;
    uint32_t operator()(uint32_t v) const { return v ? crBk : crText; }
};

// Every pixel goes through the same bitwise formula, so any raster operation costs the same and the
// loop vectorises.
template <class CONVERT>
void BlitRows(uint32_t* pDst, size_t nDstStride, const uint32_t* pSrc, size_t nSrcStride, int nWidth,
              int nHeight, ROP_MASKS m, CONVERT convert)
{
    for (int y = 0; y < nHeight; ++y) {
        uint32_t* pD = pDst + nDstStride * static_cast<size_t>(y);
        const uint32_t* pS = pSrc + nSrcStride * static_cast<size_t>(y);
        for (int x = 0; x < nWidth; ++x) {
            const uint32_t s = convert(pS[x]);
            const uint32_t d = pD[x];
            // For each bit exactly one of the four terms can be set, the one matching its source
            // and destination bits. The masks have a zero high byte, so the complements cannot
            // leave bits set there.
            pD[x] = (s & d & m.m11) | (s & ~d & m.m10) | (~s & d & m.m01) | (~s & ~d & m.m00);
        }
    }
}

} // namespace

CDC::CDC() = default;

CDC::~CDC()
{
    // Runs while the default bitmap member still exists, and does nothing if the context was never
    // created or is already deleted.
    DeleteDC();
}

bool CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
    // A live context refuses a second creation, but after DeleteDC the same object can be created
    // again; that is why the attributes are reset below.
    if (m_bCreated)
        return false;
    if (!m_bmpDefault.Allocate(1, 1, 1, true))
        return false;
    m_bCreated = true;
    m_pBitmap = &m_bmpDefault;
    m_bmpDefault.m_pSelectedIn = this;
    m_crBk = RGB(255, 255, 255);
    m_crText = RGB(0, 0, 0);
    m_nMapMode = MM_TEXT;
    m_ptViewportOrg = POINT{};
    ++g_nGdiLiveDCs;
    return true;
}

bool CDC::DeleteDC()
{
    if (!m_bCreated)
        return false;
    // A caller's bitmap may outlive the context, so its back pointer is cleared here; otherwise it
    // would point at a dead context and could not be selected elsewhere.
    m_pBitmap->m_pSelectedIn = nullptr;
    m_pBitmap = nullptr;
    m_bmpDefault.Release();
    m_bCreated = false;
    --g_nGdiLiveDCs;
    return true;
}

void CDC::BitmapDestroyed(CBitmap* pBitmap)
{
    // Falling back to the default bitmap keeps m_pBitmap non-null while the context exists, which
    // the drawing methods rely on.
    if (m_pBitmap == pBitmap) {
        pBitmap->m_pSelectedIn = nullptr;
        m_pBitmap = &m_bmpDefault;
        m_bmpDefault.m_pSelectedIn = this;
    }
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    if (!m_bCreated || !pBitmap || pBitmap->IsNull())
        return nullptr;
    // Has to come before the next test, which would refuse the current bitmap because it is
    // already marked as selected here.
    if (pBitmap == m_pBitmap)
        return pBitmap;
    // One context at a time; another context's default bitmap stays with its owner.
    if (pBitmap->m_pSelectedIn || (pBitmap->m_bStock && pBitmap != &m_bmpDefault))
        return nullptr;
    CBitmap* pOld = m_pBitmap;
    pOld->m_pSelectedIn = nullptr;
    m_pBitmap = pBitmap;
    pBitmap->m_pSelectedIn = this;
    return pOld;
}

COLORREF CDC::SetBkColor(COLORREF crColour)
{
    if (!m_bCreated)
        return CLR_INVALID;
    const COLORREF crOld = m_crBk;
    // Pixels carry a zero high byte, so the colour must too, or COLOUR_TO_MONO would never find an
    // equal pixel.
    m_crBk = crColour & 0x00FFFFFF;
    return crOld;
}

COLORREF CDC::SetTextColor(COLORREF crColour)
{
    if (!m_bCreated)
        return CLR_INVALID;
    const COLORREF crOld = m_crText;
    m_crText = crColour & 0x00FFFFFF;
    return crOld;
}

int CDC::SetMapMode(int nMapMode)
{
    if (!m_bCreated || nMapMode != MM_TEXT)
        return 0;
    const int nOld = m_nMapMode;
    m_nMapMode = nMapMode;
    return nOld;
}

POINT CDC::SetViewportOrg(int x, int y)
{
    // Without a created context the stored origin is returned and left unchanged.
    const POINT ptOld = m_ptViewportOrg;
    if (m_bCreated)
        m_ptViewportOrg = POINT{x, y};
    return ptOld;
}

void CDC::DPtoLP(POINT* lpPoints, int nCount) const
{
    for (int i = 0; lpPoints && i < nCount; ++i) {
        // The inverse of LPtoDP: with origin x = 10, device 12 becomes logical 2. A null array or
        // a count of zero or less changes nothing.
        lpPoints[i].x -= m_ptViewportOrg.x;
        lpPoints[i].y -= m_ptViewportOrg.y;
    }
}

void CDC::LPtoDP(POINT* lpPoints, int nCount) const
{
    for (int i = 0; lpPoints && i < nCount; ++i) {
        lpPoints[i].x += m_ptViewportOrg.x;
        lpPoints[i].y += m_ptViewportOrg.y;
    }
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColour)
{
    if (!m_bCreated)
        return;
    CBitmap& bmp = *m_pBitmap;
    // The sums are made in 64 bits before clipping. With x = -3, origin 1, cx = 10 and a bitmap 5
    // wide, the edges -2 and 8 become 0 and 5. A zero or negative size leaves nothing to fill.
    const long long nLeft = std::max<long long>(0, static_cast<long long>(x) + m_ptViewportOrg.x);
    const long long nTop = std::max<long long>(0, static_cast<long long>(y) + m_ptViewportOrg.y);
    const long long nRight =
        std::min<long long>(bmp.m_nWidth, static_cast<long long>(x) + m_ptViewportOrg.x + cx);
    const long long nBottom =
        std::min<long long>(bmp.m_nHeight, static_cast<long long>(y) + m_ptViewportOrg.y + cy);
    if (nLeft >= nRight || nTop >= nBottom)
        return;
    const uint32_t nValue = bmp.m_nBitsPixel == 1 ? GdiMonoFromColour(crColour) : (crColour & 0x00FFFFFF);
    for (long long row = nTop; row < nBottom; ++row) {
        uint32_t* pRow = bmp.Row(static_cast<int>(row));
        std::fill(pRow + nLeft, pRow + nRight, nValue);
    }
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_bCreated)
        return CLR_INVALID;
    return m_pBitmap->GetPixel(x + m_ptViewportOrg.x, y + m_ptViewportOrg.y);
}

void CDC::SetPixel(int x, int y, COLORREF crColour)
{
    if (m_bCreated)
        m_pBitmap->SetPixel(x + m_ptViewportOrg.x, y + m_ptViewportOrg.y, crColour);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, uint32_t dwRop)
{
    if (!m_bCreated)
        return false;
    const bool bSource = UsesSource(dwRop);
    // Checked before the size, so an operation that needs a source fails without one even when the
    // rectangle is empty.
    if (bSource && (!pSrcDC || !pSrcDC->m_bCreated))
        return false;
    if (nWidth <= 0 || nHeight <= 0)
        return true;

    CBitmap& dst = *m_pBitmap;
    // Device rectangles in 64 bits, so that no coordinate can overflow while clipping.
    long long nLeft = static_cast<long long>(x) + m_ptViewportOrg.x;
    long long nTop = static_cast<long long>(y) + m_ptViewportOrg.y;
    // The far edges are fixed before clipping, so moving the near edge later shrinks the rectangle
    // instead of shifting it.
    long long nRight = nLeft + nWidth;
    long long nBottom = nTop + nHeight;
    long long nSrcX = 0;
    long long nSrcY = 0;
    if (bSource) {
        nSrcX = static_cast<long long>(xSrc) + pSrcDC->m_ptViewportOrg.x;
        nSrcY = static_cast<long long>(ySrc) + pSrcDC->m_ptViewportOrg.y;
    }

    // Clip to the destination, moving the source along.
    if (nLeft < 0) { nSrcX -= nLeft; nLeft = 0; }
    // Skipping rows above the bitmap skips as many source rows: with nTop = -3 and nSrcY = 2, the
    // copy starts at destination row 0 and source row 5.
    if (nTop < 0) { nSrcY -= nTop; nTop = 0; }
    nRight = std::min<long long>(nRight, dst.m_nWidth);
    nBottom = std::min<long long>(nBottom, dst.m_nHeight);
    // Then to the source, moving the destination along.
    if (bSource) {
        const CBitmap& src = *pSrcDC->m_pBitmap;
        // The reverse case: nSrcX = -4 with nLeft = 0 starts at destination column 4 and source
        // column 0.
        if (nSrcX < 0) { nLeft -= nSrcX; nSrcX = 0; }
        if (nSrcY < 0) { nTop -= nSrcY; nSrcY = 0; }
        // Needs the final nLeft and nSrcX. Continuing that example, a source 5 wide ends the copy
        // at column 4 + 5 = 9.
        nRight = std::min(nRight, nLeft + (src.m_nWidth - nSrcX));
        nBottom = std::min(nBottom, nTop + (src.m_nHeight - nSrcY));
    }
    // Nothing left to draw counts as success. Beyond this point the rectangle is not empty and
    // lies within the bitmaps used, so the narrowing casts and row pointers below are in range.
    if (nLeft >= nRight || nTop >= nBottom)
        return true;

    const int nW = static_cast<int>(nRight - nLeft);
    const int nH = static_cast<int>(nBottom - nTop);
    const ROP_MASKS masks = MasksFor(dwRop);
    uint32_t* pDst = dst.Row(static_cast<int>(nTop)) + nLeft;
    const size_t nDstStride = static_cast<size_t>(dst.m_nWidth);

    if (!bSource) {
        // The source bit does not matter; feed zeros through the same formula.
        const std::vector<uint32_t> zeros(static_cast<size_t>(nW), 0);
        // A source stride of 0 makes every row read the same single row of zeros.
        BlitRows(pDst, nDstStride, zeros.data(), 0, nW, nH, masks, SAME_FORMAT{});
        return true;
    }

    const CBitmap& src = *pSrcDC->m_pBitmap;
    const uint32_t* pSrc = src.Row(static_cast<int>(nSrcY)) + nSrcX;
    size_t nSrcStride = static_cast<size_t>(src.m_nWidth);
    // A blit within one bitmap reads a copy, so overlapping rectangles see the original pixels.
    std::vector<uint32_t> copy;
    // SelectObject lets a bitmap be in one context at a time, so this happens when a context blits
    // onto itself. The copy is packed, hence its stride of nW.
    if (&src == &dst) {
        copy.resize(static_cast<size_t>(nW) * static_cast<size_t>(nH));
        for (int row = 0; row < nH; ++row)
            std::copy_n(pSrc + nSrcStride * static_cast<size_t>(row), nW, copy.data() + static_cast<size_t>(nW) * row);
        pSrc = copy.data();
        nSrcStride = static_cast<size_t>(nW);
    }

    if (src.m_nBitsPixel == dst.m_nBitsPixel)
        BlitRows(pDst, nDstStride, pSrc, nSrcStride, nW, nH, masks, SAME_FORMAT{});
    else if (dst.m_nBitsPixel == 1)
        BlitRows(pDst, nDstStride, pSrc, nSrcStride, nW, nH, masks, COLOUR_TO_MONO{pSrcDC->m_crBk});
    else
        BlitRows(pDst, nDstStride, pSrc, nSrcStride, nW, nH, masks, MONO_TO_COLOUR{m_crBk, m_crText});
    return true;
}
