// A small reader of Windows bitmap files: headers, palette and the pixel rows.
#include "BmpFile.h"

#include <limits>
#include <vector>

namespace {

// Decodes a bitmap file held in memory into a temporary 32-bit buffer, then hands that to
// CreateBitmap. The header is checked first, then the channel masks or palette are read, then the
// pixel rows are measured against the file size, so the decoding loop needs no bounds tests of its
// own. The target bitmap is untouched until the last call, so a rejected file leaves it empty.
constexpr size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_MIN = 40;
constexpr uint32_t BMP_COMPRESSION_NONE = 0;
constexpr uint32_t BMP_COMPRESSION_BITFIELDS = 3;

// Bytes are joined low byte first, which works on any host byte order and at unaligned positions
// such as offset 10. Bytes 0x36, 0x04 give 0x0436.
uint32_t Read16(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return Read16(p) | (Read16(p + 2) << 16);
}

// One channel of a bit-field pixel scaled to 0..255.
uint8_t Channel(uint32_t nPixel, uint32_t nMask)
{
    // A zero mask has to leave here: the loop below would find no set bit to stop at, and the
    // division would be by zero.
    if (nMask == 0)
        return 0;
    int nShift = 0;
    while (((nMask >> nShift) & 1u) == 0)
        ++nShift;
    const uint32_t nMax = nMask >> nShift;
    const uint32_t nValue = (nPixel & nMask) >> nShift;
    // Adding half of nMax rounds to the nearest value. With a five-bit mask nMax is 31, so 16
    // becomes (4080 + 15) / 31 = 132 and 31 becomes 255.
    return static_cast<uint8_t>((nValue * 255u + nMax / 2) / nMax);
}

} // namespace

bool LoadBitmapBmp(CBitmap& bmp, const uint8_t* pData, size_t nSize)
{
    // The 54 bytes required here cover every fixed header field read below.
    if (!bmp.IsNull() || !pData || nSize < FILE_HEADER_SIZE + INFO_HEADER_MIN)
        return false;
    if (pData[0] != 'B' || pData[1] != 'M')
        return false;
    const uint32_t nBitsOffset = Read32(pData + 10);
    const uint8_t* pInfo = pData + FILE_HEADER_SIZE;
    const uint32_t nInfoSize = Read32(pInfo);
    // The file header is subtracted from nSize, not added to nInfoSize, so a huge header size
    // cannot wrap; nSize is already known to be at least 54.
    if (nInfoSize < INFO_HEADER_MIN || nInfoSize > nSize - FILE_HEADER_SIZE)
        return false;
    const auto nWidth = static_cast<int32_t>(Read32(pInfo + 4));
    const auto nRawHeight = static_cast<int32_t>(Read32(pInfo + 8));
    const uint32_t nPlanes = Read16(pInfo + 12);
    const uint32_t nBitCount = Read16(pInfo + 14);
    const uint32_t nCompression = Read32(pInfo + 16);
    uint32_t nColoursUsed = Read32(pInfo + 32);
    // The smallest int32_t is refused because its negation below would overflow.
    if (nPlanes != 1 || nWidth <= 0 || nRawHeight == 0 || nRawHeight == std::numeric_limits<int32_t>::min())
        return false;
    // A negative height means the file stores its top row first.
    const bool bTopDown = nRawHeight < 0;
    const int32_t nHeight = bTopDown ? -nRawHeight : nRawHeight;

    uint32_t nRedMask = 0x00FF0000u, nGreenMask = 0x0000FF00u, nBlueMask = 0x000000FFu;
    switch (nBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (nCompression != BMP_COMPRESSION_NONE)
            return false;
        break;
    // Without bit fields a 16-bit pixel has five bits a channel. The fall-through lets masks in
    // the file replace these defaults, as for 32 bits.
    case 16:
        nRedMask = 0x7C00u;
        nGreenMask = 0x03E0u;
        nBlueMask = 0x001Fu;
        [[fallthrough]];
    case 32:
        if (nCompression == BMP_COMPRESSION_BITFIELDS) {
            // The masks follow a 40-byte header, or sit inside a larger one.
            const size_t nMasksAt = FILE_HEADER_SIZE + 40;
            if (nSize < nMasksAt + 12)
                return false;
            nRedMask = Read32(pData + nMasksAt);
            nGreenMask = Read32(pData + nMasksAt + 4);
            nBlueMask = Read32(pData + nMasksAt + 8);
        } else if (nCompression != BMP_COMPRESSION_NONE) {
            return false;
        }
        break;
    default:
        return false;
    }

    // The palette follows the header (and the masks of a 40-byte header), four bytes an entry.
    std::vector<COLORREF> palette;
    if (nBitCount <= 8) {
        const uint32_t nMaxColours = 1u << nBitCount;
        // A count of 0 stands for a full palette, and a larger count is cut to what the depth can
        // index, 16 entries for 4 bits.
        if (nColoursUsed == 0 || nColoursUsed > nMaxColours)
            nColoursUsed = nMaxColours;
        const size_t nPaletteAt = FILE_HEADER_SIZE + nInfoSize;
        if (nPaletteAt + static_cast<size_t>(nColoursUsed) * 4 > nSize)
            return false;
        for (uint32_t i = 0; i < nColoursUsed; ++i) {
            const uint8_t* pEntry = pData + nPaletteAt + static_cast<size_t>(i) * 4;
            // Entries are stored blue, green, red, so the order is reversed for RGB; the fourth
            // byte is ignored.
            palette.push_back(RGB(pEntry[2], pEntry[1], pEntry[0]));
        }
        // Indices past a short palette read as black.
        palette.resize(nMaxColours, RGB(0, 0, 0));
    }

    // File rows are padded to 4 bytes: 3 pixels at 24 bits fill 9 bytes but take 12.
    const size_t nStride = (static_cast<size_t>(nWidth) * nBitCount + 31) / 32 * 4;
    // The offset is tested first so that the subtraction cannot wrap.
    if (nBitsOffset > nSize || nStride * static_cast<size_t>(nHeight) > nSize - nBitsOffset)
        return false;
    // This is the same limit as in CBitmap::Allocate, applied here before the temporary buffer is
    // allocated.
    if (static_cast<long long>(nWidth) * nHeight > (1LL << 26))
        return false;

    std::vector<uint32_t> bits(static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
    for (int32_t y = 0; y < nHeight; ++y) {
        // Bottom-up files are flipped: with a height of 4, output row 0 comes from file row 3.
        const int32_t nFileRow = bTopDown ? y : nHeight - 1 - y;
        const uint8_t* pRow = pData + nBitsOffset + nStride * static_cast<size_t>(nFileRow);
        uint32_t* pOut = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
        for (int32_t x = 0; x < nWidth; ++x) {
            const auto ux = static_cast<size_t>(x);
            switch (nBitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1. The palette
                // was filled up to the depth's full range, so no index can pass its end.
                pOut[x] = palette[(pRow[ux >> 3] >> (7 - (ux & 7))) & 1u];
                break;
            case 4:
                // Even pixels use the high half of the byte: x = 2 and x = 3 share byte 1, high
                // half first.
                pOut[x] = palette[(pRow[ux >> 1] >> ((ux & 1) ? 0 : 4)) & 0xFu];
                break;
            case 8:
                pOut[x] = palette[pRow[ux]];
                break;
            case 16: {
                const uint32_t n = Read16(pRow + ux * 2);
                pOut[x] = RGB(Channel(n, nRedMask), Channel(n, nGreenMask), Channel(n, nBlueMask));
                break;
            }
            case 24:
                pOut[x] = RGB(pRow[ux * 3 + 2], pRow[ux * 3 + 1], pRow[ux * 3]);
                break;
            default: {
                const uint32_t n = Read32(pRow + ux * 4);
                pOut[x] = RGB(Channel(n, nRedMask), Channel(n, nGreenMask), Channel(n, nBlueMask));
                break;
            }
            }
        }
    }
    // CreateBitmap copies the pixels, so the buffer may go on return; its failure, such as lack of
    // memory, is passed on.
    return bmp.CreateBitmap(nWidth, nHeight, 1, 32, bits.data());
}
