// CDC: memory device contexts, their attributes, solid fills and BitBlt with ternary raster operations.
#include "DC.h"

#include "GdiInternal.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::atomic<int> g_nGdiLiveDCs{0};

GDI_LIVE_OBJECTS GdiLiveObjects()
{
    return GDI_LIVE_OBJECTS{g_nGdiLiveDCs.load(), g_nGdiLiveBitmaps.load()};
}

namespace {

// The log being recorded; only the user-interface thread draws.
bool g_bGdiLogging = false;
std::vector<GDI_EVENT>& GdiLog()
{
    static std::vector<GDI_EVENT> s_events;
    return s_events;
}

} // namespace

void GdiLogEvent(GDI_EVENT_KIND nKind, const void* pObject, const void* pBitmap, const void* pOld)
{
    if (g_bGdiLogging)
        GdiLog().push_back(GDI_EVENT{nKind, pObject, pBitmap, pOld});
}

void GdiStartEventLog()
{
    GdiLog().clear();
    g_bGdiLogging = true;
}

std::vector<GDI_EVENT> GdiStopEventLog()
{
    g_bGdiLogging = false;
    std::vector<GDI_EVENT> events;
    events.swap(GdiLog());
    return events;
}

namespace {

// A raster operation for a white pattern as its algebraic normal form over source and destination bits:
// result = c0 ^ (c1 & S) ^ (c2 & D) ^ (c3 & S & D), each coefficient all ones or all zeros over the
// colour bits. It comes straight from the truth table, so every operation is one formula of a few
// bitwise steps that the compiler vectorises.
struct ROP_FORM {
    uint32_t c0, c1, c2, c3;
};

ROP_FORM FormFor(uint32_t dwRop)
{
    const uint32_t nTable = (dwRop >> 16) & 0xFF;
    // Bit 4*P + 2*S + D of the table, with P = 1.
    const auto outcome = [nTable](unsigned s, unsigned d) {
        return ((nTable >> (4 + 2 * s + d)) & 1) ? GDI_MONO_WHITE : 0u;
    };
    const uint32_t f00 = outcome(0, 0), f01 = outcome(0, 1), f10 = outcome(1, 0), f11 = outcome(1, 1);
    return ROP_FORM{f00, f00 ^ f10, f00 ^ f01, f00 ^ f01 ^ f10 ^ f11};
}

// Whether the result depends on the source for some pattern and destination.
bool UsesSource(uint32_t dwRop)
{
    const uint32_t nTable = (dwRop >> 16) & 0xFF;
    return (((nTable >> 2) ^ nTable) & 0x33) != 0;
}

// The same for whole monochrome bytes: the low byte of each coefficient.
struct ROP_FORM8 {
    uint8_t c0, c1, c2, c3;
    explicit ROP_FORM8(ROP_FORM f)
        : c0(static_cast<uint8_t>(f.c0)), c1(static_cast<uint8_t>(f.c1)), c2(static_cast<uint8_t>(f.c2)),
          c3(static_cast<uint8_t>(f.c3))
    {}
};

inline uint32_t Apply(ROP_FORM f, uint32_t s, uint32_t d)
{
    return f.c0 ^ (f.c1 & s) ^ (f.c2 & d) ^ (f.c3 & s & d);
}
inline uint8_t Apply(ROP_FORM8 f, uint8_t s, uint8_t d)
{
    return static_cast<uint8_t>(f.c0 ^ (f.c1 & s) ^ (f.c2 & d) ^ (f.c3 & s & d));
}

// A rectangle of pixels: nRows rows of nRun pixels, rows a stride apart.
template <class DST, class SRC>
struct SPAN {
    DST* pDst;
    size_t nDstStride;
    const SRC* pSrc;
    size_t nSrcStride;
    int nRun;
    int nRows;
};
using COLOUR_SPAN = SPAN<uint32_t, uint32_t>;
using MONO_SPAN = SPAN<uint8_t, uint8_t>;
using COLOUR_TO_MONO_SPAN = SPAN<uint8_t, uint32_t>;
using MONO_TO_COLOUR_SPAN = SPAN<uint32_t, uint8_t>;

// The pixel loops, one per pair of formats, built for AVX-512 and AVX2 as well where the platform picks
// at run time. Source and destination never overlap here (a blit within one bitmap reads a copy).
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(__clang__)
#define GDI_PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define GDI_PIXEL_LOOP
#endif

GDI_PIXEL_LOOP void BlitColourNoSource(COLOUR_SPAN span, ROP_FORM f)
{
    for (int row = 0; row < span.nRows; ++row) {
        uint32_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x)
            pD[x] = Apply(f, 0u, pD[x]);
    }
}

GDI_PIXEL_LOOP void BlitMonoNoSource(MONO_SPAN span, ROP_FORM8 f)
{
    for (int row = 0; row < span.nRows; ++row) {
        uint8_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x)
            pD[x] = Apply(f, uint8_t{0}, pD[x]);
    }
}

GDI_PIXEL_LOOP void BlitColour(COLOUR_SPAN span, ROP_FORM f)
{
    // The form of a plain copy (result = source) needs no arithmetic: move the rows as they are.
    if (f.c0 == 0 && f.c1 == GDI_MONO_WHITE && f.c2 == 0 && f.c3 == 0) {
        for (int row = 0; row < span.nRows; ++row)
            std::memcpy(span.pDst + span.nDstStride * static_cast<size_t>(row),
                        span.pSrc + span.nSrcStride * static_cast<size_t>(row),
                        static_cast<size_t>(span.nRun) * sizeof(uint32_t));
        return;
    }
    for (int row = 0; row < span.nRows; ++row) {
        uint32_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        const uint32_t* __restrict pS = span.pSrc + span.nSrcStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x)
            pD[x] = Apply(f, pS[x], pD[x]);
    }
}

GDI_PIXEL_LOOP void BlitMono(MONO_SPAN span, ROP_FORM8 f)
{
    for (int row = 0; row < span.nRows; ++row) {
        uint8_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        const uint8_t* __restrict pS = span.pSrc + span.nSrcStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x)
            pD[x] = Apply(f, pS[x], pD[x]);
    }
}

// Colour to monochrome: the source's background colour is 1, anything else 0.
GDI_PIXEL_LOOP void BlitColourToMono(COLOUR_TO_MONO_SPAN span, ROP_FORM8 f, uint32_t crBk)
{
    for (int row = 0; row < span.nRows; ++row) {
        uint8_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        const uint32_t* __restrict pS = span.pSrc + span.nSrcStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x)
            pD[x] = Apply(f, pS[x] == crBk ? GDI_MONO_ON : uint8_t{0}, pD[x]);
    }
}

// Monochrome to colour: 1 is the destination's background colour, 0 its text colour.
GDI_PIXEL_LOOP void BlitMonoToColour(MONO_TO_COLOUR_SPAN span, ROP_FORM f, uint32_t crBk, uint32_t crText)
{
    const uint32_t crFlip = crBk ^ crText;
    for (int row = 0; row < span.nRows; ++row) {
        uint32_t* __restrict pD = span.pDst + span.nDstStride * static_cast<size_t>(row);
        const uint8_t* __restrict pS = span.pSrc + span.nSrcStride * static_cast<size_t>(row);
        for (int x = 0; x < span.nRun; ++x) {
            // 0x00 or 0xFF spread to all 32 bits.
            const uint32_t nBit = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(pS[x])));
            pD[x] = Apply(f, crText ^ (nBit & crFlip), pD[x]);
        }
    }
}

// Rectangles that span their bitmaps' whole width are one run of pixels.
template <class DST, class SRC>
SPAN<DST, SRC> MakeSpan(DST* pDst, size_t nDstStride, const SRC* pSrc, size_t nSrcStride, int nW, int nH)
{
    const bool bOneRun = nDstStride == static_cast<size_t>(nW) && (!pSrc || nSrcStride == static_cast<size_t>(nW));
    return SPAN<DST, SRC>{pDst, nDstStride, pSrc, nSrcStride, bOneRun ? nW * nH : nW, bOneRun ? 1 : nH};
}

// A copy of a rectangle, for blits whose source and destination are the same bitmap.
template <class T>
std::vector<T> CopyRect(const T* pSrc, size_t nStride, int nW, int nH)
{
    std::vector<T> copy(static_cast<size_t>(nW) * static_cast<size_t>(nH));
    for (int row = 0; row < nH; ++row)
        std::copy_n(pSrc + nStride * static_cast<size_t>(row), nW,
                    copy.data() + static_cast<size_t>(nW) * static_cast<size_t>(row));
    return copy;
}

} // namespace

CDC::CDC() = default;

CDC::~CDC()
{
    DeleteDC();
}

bool CDC::CreateCompatibleDC(CDC* /*pDC*/)
{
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
    GdiLogEvent(GDI_CREATE_DC, this);
    return true;
}

bool CDC::DeleteDC()
{
    if (!m_bCreated)
        return false;
    GdiLogEvent(GDI_DELETE_DC, this, m_pBitmap);
    m_pBitmap->m_pSelectedIn = nullptr;
    m_pBitmap = nullptr;
    m_bmpDefault.Release();
    m_bCreated = false;
    --g_nGdiLiveDCs;
    return true;
}

void CDC::BitmapDestroyed(CBitmap* pBitmap)
{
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
    if (pBitmap == m_pBitmap)
        return pBitmap;
    // One context at a time; another context's default bitmap stays with its owner.
    if (pBitmap->m_pSelectedIn || (pBitmap->m_bStock && pBitmap != &m_bmpDefault))
        return nullptr;
    CBitmap* pOld = m_pBitmap;
    pOld->m_pSelectedIn = nullptr;
    m_pBitmap = pBitmap;
    pBitmap->m_pSelectedIn = this;
    GdiLogEvent(GDI_SELECT, this, pBitmap, pOld);
    return pOld;
}

COLORREF CDC::SetBkColor(COLORREF crColour)
{
    if (!m_bCreated)
        return CLR_INVALID;
    const COLORREF crOld = m_crBk;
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
    const POINT ptOld = m_ptViewportOrg;
    if (m_bCreated)
        m_ptViewportOrg = POINT{x, y};
    return ptOld;
}

void CDC::DPtoLP(POINT* lpPoints, int nCount) const
{
    for (int i = 0; lpPoints && i < nCount; ++i) {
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
    const long long nLeft = std::max<long long>(0, static_cast<long long>(x) + m_ptViewportOrg.x);
    const long long nTop = std::max<long long>(0, static_cast<long long>(y) + m_ptViewportOrg.y);
    const long long nRight = std::min<long long>(bmp.m_nWidth, static_cast<long long>(x) + m_ptViewportOrg.x + cx);
    const long long nBottom = std::min<long long>(bmp.m_nHeight, static_cast<long long>(y) + m_ptViewportOrg.y + cy);
    if (nLeft >= nRight || nTop >= nBottom)
        return;
    GdiLogEvent(GDI_WRITE, this);
    for (long long row = nTop; row < nBottom; ++row) {
        const size_t nAt = bmp.Offset(static_cast<int>(nLeft), static_cast<int>(row));
        const size_t nCount = static_cast<size_t>(nRight - nLeft);
        if (bmp.m_nBitsPixel == 1)
            std::fill_n(bmp.m_mono.data() + nAt, nCount, GdiMonoFromColour(crColour) ? GDI_MONO_ON : uint8_t{0});
        else
            std::fill_n(bmp.m_colour.data() + nAt, nCount, crColour & 0x00FFFFFF);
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
    if (!m_bCreated)
        return;
    GdiLogEvent(GDI_WRITE, this);
    m_pBitmap->SetPixel(x + m_ptViewportOrg.x, y + m_ptViewportOrg.y, crColour);
}

bool CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, uint32_t dwRop)
{
    if (!m_bCreated)
        return false;
    const bool bSource = UsesSource(dwRop);
    if (bSource && (!pSrcDC || !pSrcDC->m_bCreated))
        return false;
    if (nWidth <= 0 || nHeight <= 0)
        return true;

    CBitmap& dst = *m_pBitmap;
    // Device rectangles in 64 bits, so that no coordinate can overflow while clipping.
    long long nLeft = static_cast<long long>(x) + m_ptViewportOrg.x;
    long long nTop = static_cast<long long>(y) + m_ptViewportOrg.y;
    long long nRight = nLeft + nWidth;
    long long nBottom = nTop + nHeight;
    long long nSrcX = 0;
    long long nSrcY = 0;
    if (bSource) {
        nSrcX = static_cast<long long>(xSrc) + pSrcDC->m_ptViewportOrg.x;
        nSrcY = static_cast<long long>(ySrc) + pSrcDC->m_ptViewportOrg.y;
    }

    // Clip to the destination, moving the source along.
    if (nLeft < 0) {
        nSrcX -= nLeft;
        nLeft = 0;
    }
    if (nTop < 0) {
        nSrcY -= nTop;
        nTop = 0;
    }
    nRight = std::min<long long>(nRight, dst.m_nWidth);
    nBottom = std::min<long long>(nBottom, dst.m_nHeight);
    // Then to the source, moving the destination along.
    if (bSource) {
        const CBitmap& src = *pSrcDC->m_pBitmap;
        if (nSrcX < 0) {
            nLeft -= nSrcX;
            nSrcX = 0;
        }
        if (nSrcY < 0) {
            nTop -= nSrcY;
            nSrcY = 0;
        }
        nRight = std::min(nRight, nLeft + (src.m_nWidth - nSrcX));
        nBottom = std::min(nBottom, nTop + (src.m_nHeight - nSrcY));
    }
    if (nLeft >= nRight || nTop >= nBottom)
        return true;
    GdiLogEvent(GDI_WRITE, this);

    const int nW = static_cast<int>(nRight - nLeft);
    const int nH = static_cast<int>(nBottom - nTop);
    const ROP_FORM form = FormFor(dwRop);
    const ROP_FORM8 form8(form);
    const size_t nDstAt = dst.Offset(static_cast<int>(nLeft), static_cast<int>(nTop));
    const size_t nDstStride = static_cast<size_t>(dst.m_nWidth);
    const bool bDstMono = dst.m_nBitsPixel == 1;

    if (!bSource) {
        if (bDstMono)
            BlitMonoNoSource(MakeSpan<uint8_t, uint8_t>(dst.m_mono.data() + nDstAt, nDstStride, nullptr, 0, nW, nH),
                             form8);
        else
            BlitColourNoSource(
                MakeSpan<uint32_t, uint32_t>(dst.m_colour.data() + nDstAt, nDstStride, nullptr, 0, nW, nH), form);
        return true;
    }

    const CBitmap& src = *pSrcDC->m_pBitmap;
    const size_t nSrcAt = src.Offset(static_cast<int>(nSrcX), static_cast<int>(nSrcY));
    const size_t nSrcStride = static_cast<size_t>(src.m_nWidth);
    const bool bSrcMono = src.m_nBitsPixel == 1;

    if (bDstMono && bSrcMono) {
        const uint8_t* pSrc = src.m_mono.data() + nSrcAt;
        size_t nStride = nSrcStride;
        // A blit within one bitmap reads a copy, so overlapping rectangles see the original pixels.
        std::vector<uint8_t> copy;
        if (&src == &dst) {
            copy = CopyRect(pSrc, nStride, nW, nH);
            pSrc = copy.data();
            nStride = static_cast<size_t>(nW);
        }
        BlitMono(MakeSpan(dst.m_mono.data() + nDstAt, nDstStride, pSrc, nStride, nW, nH), form8);
    } else if (!bDstMono && !bSrcMono) {
        const uint32_t* pSrc = src.m_colour.data() + nSrcAt;
        size_t nStride = nSrcStride;
        std::vector<uint32_t> copy;
        if (&src == &dst) {
            copy = CopyRect(pSrc, nStride, nW, nH);
            pSrc = copy.data();
            nStride = static_cast<size_t>(nW);
        }
        BlitColour(MakeSpan(dst.m_colour.data() + nDstAt, nDstStride, pSrc, nStride, nW, nH), form);
    } else if (bDstMono) {
        BlitColourToMono(
            MakeSpan(dst.m_mono.data() + nDstAt, nDstStride, src.m_colour.data() + nSrcAt, nSrcStride, nW, nH), form8,
            pSrcDC->m_crBk);
    } else {
        BlitMonoToColour(
            MakeSpan(dst.m_colour.data() + nDstAt, nDstStride, src.m_mono.data() + nSrcAt, nSrcStride, nW, nH), form,
            m_crBk, m_crText);
    }
    return true;
}
