// CBitmap: creation, description, pixel access and deletion of our bitmaps.
#include "Bitmap.h"

#include "DC.h"
#include "GdiInternal.h"

#include <cstring>
#include <new>

// Both pixel formats share one life cycle: Allocate gives an empty object its size, depth and
// pixel vector, Release takes them back, and creation and deletion go through that pair. The live
// count and the event log change only there, and stock bitmaps skip both, so the tally stays
// balanced. A depth of 0 marks an empty object. m_pSelectedIn ties a bitmap to its context and is
// checked before pixels are freed.
std::atomic<int> g_nGdiLiveBitmaps{0};

namespace {

// Large enough for any board or picture, small enough that a size cannot overflow.
constexpr long long MAX_BITMAP_PIXELS = 1LL << 26;

} // namespace

CBitmap::~CBitmap()
{
    // This must come before Release: the context switches to its default bitmap while this one
    // still has its pixels.
    if (m_pSelectedIn)
        m_pSelectedIn->BitmapDestroyed(this);
    Release();
}

bool CBitmap::Allocate(int nWidth, int nHeight, int nBitsPixel, bool bStock)
{
    if (!IsNull() || nWidth <= 0 || nHeight <= 0)
        return false;
    // The product is taken in 64 bits, since 65536 x 65536 would overflow an int. The largest
    // square that passes is 8192 x 8192.
    if (static_cast<long long>(nWidth) * nHeight > MAX_BITMAP_PIXELS)
        return false;
    const size_t nCount = static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight);
    try {
        if (nBitsPixel == 1)
            m_mono.assign(nCount, 0);
        else
            m_colour.assign(nCount, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The fields are set only once the vector has its storage, so a failed allocation leaves the
    // object null.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nBitsPixel = nBitsPixel;
    m_bStock = bStock;
    if (!bStock) {
        ++g_nGdiLiveBitmaps;
        GdiLogEvent(GDI_CREATE_BITMAP, this);
    }
    return true;
}

void CBitmap::Release()
{
    // This makes a second release harmless, as when the destructor runs after DeleteObject, and
    // keeps the live count from dropping twice.
    if (IsNull())
        return;
    if (!m_bStock) {
        --g_nGdiLiveBitmaps;
        GdiLogEvent(GDI_DELETE_BITMAP, this);
    }
    // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
    std::vector<uint32_t>().swap(m_colour);
    std::vector<uint8_t>().swap(m_mono);
    m_nWidth = m_nHeight = m_nBitsPixel = 0;
    m_bStock = false;
}

bool CBitmap::CreateBitmap(int nWidth, int nHeight, unsigned nPlanes, unsigned nBitcount, const void* lpBits)
{
    if (nPlanes != 1 || (nBitcount != 1 && nBitcount != 32))
        return false;
    if (!Allocate(nWidth, nHeight, static_cast<int>(nBitcount), false))
        return false;
    if (!lpBits)
        return true;
    if (nBitcount == 32) {
        const auto* pSrc = static_cast<const uint32_t*>(lpBits);
        // The top byte is dropped because blits to monochrome compare whole values with a
        // background colour masked the same way.
        for (size_t i = 0; i < m_colour.size(); ++i)
            m_colour[i] = pSrc[i] & 0x00FFFFFF;
        return true;
    }
    const auto* pSrc = static_cast<const uint8_t*>(lpBits);
    // Source rows are padded to 16 bits: a width of 17 takes 4 bytes, a width of 16 takes 2.
    const size_t nRowBytes = static_cast<size_t>((nWidth + 15) / 16) * 2;
    for (int y = 0; y < nHeight; ++y) {
        const uint8_t* pRow = pSrc + nRowBytes * static_cast<size_t>(y);
        uint8_t* pDst = m_mono.data() + Offset(0, y);
        // For x = 10 this tests byte 1 with mask 0x20.
        for (int x = 0; x < nWidth; ++x)
            pDst[x] = (pRow[x >> 3] & (0x80 >> (x & 7))) ? GDI_MONO_ON : 0;
    }
    return true;
}

bool CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (!pDC || pDC->IsNull() || !pDC->GetCurrentBitmap())
        return false;
    return Allocate(nWidth, nHeight, pDC->GetCurrentBitmap()->BitsPixel(), false);
}

int CBitmap::GetObject(BITMAP* pBitmap) const
{
    if (IsNull() || !pBitmap)
        return 0;
    *pBitmap = BITMAP{};
    pBitmap->bmWidth = m_nWidth;
    pBitmap->bmHeight = m_nHeight;
    // The monochrome figure describes packed rows, not the byte per pixel held in m_mono: a width
    // of 20 reports 4, and 80 in colour.
    pBitmap->bmWidthBytes = m_nBitsPixel == 1 ? (m_nWidth + 15) / 16 * 2 : m_nWidth * 4;
    pBitmap->bmPlanes = 1;
    pBitmap->bmBitsPixel = static_cast<uint16_t>(m_nBitsPixel);
    return static_cast<int>(sizeof(BITMAP));
}

bool CBitmap::DeleteObject()
{
    // A selected bitmap is still in use; the context must let it go first.
    if (IsNull() || m_bStock || m_pSelectedIn)
        return false;
    Release();
    return true;
}

COLORREF CBitmap::GetPixel(int x, int y) const
{
    // Without the column test, x equal to the width would read the first pixel of the next row.
    if (IsNull() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return CLR_INVALID;
    if (m_nBitsPixel == 1)
        return m_mono[Offset(x, y)] ? GDI_MONO_WHITE : 0;
    return m_colour[Offset(x, y)];
}

void CBitmap::SetPixel(int x, int y, COLORREF crColour)
{
    if (IsNull() || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    if (m_nBitsPixel == 1)
        m_mono[Offset(x, y)] = GdiMonoFromColour(crColour) ? GDI_MONO_ON : 0;
    else
        m_colour[Offset(x, y)] = crColour & 0x00FFFFFF;
}
