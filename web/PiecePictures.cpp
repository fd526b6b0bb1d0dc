// The piece pictures from the form the build wrote them in (PiecePictures.h).
#include "PiecePictures.h"

#include "Resource.h"

#include <cstdlib>
#include <vector>

namespace {

// PNG's Paeth guess: whichever of left, above and upper left is nearest to left + above - upper left.
int Paeth(int nLeft, int nAbove, int nUpperLeft)
{
    const int nGuess = nLeft + nAbove - nUpperLeft;
    const int nToLeft = std::abs(nGuess - nLeft);
    const int nToAbove = std::abs(nGuess - nAbove);
    const int nToUpperLeft = std::abs(nGuess - nUpperLeft);
    // Ties go to left, then above, as PNG fixes it, and the pixels come out right only with the
    // same choice as the build made. Left 10, above 20 and upper left 15 give a guess of 15 and
    // distances 5, 5 and 0, so 15 is returned.
    if (nToLeft <= nToAbove && nToLeft <= nToUpperLeft)
        return nLeft;
    return nToAbove <= nToUpperLeft ? nAbove : nUpperLeft;
}

} // namespace

bool LoadPiecePicture(CBitmap& bitmap, int nIDResource)
{
    const CPictureData* pPicture = nIDResource == IDB_PIECE            ? &PICTURE_PIECE
                                   : nIDResource == IDB_PIECE_SELECTED ? &PICTURE_PIECE_SELECTED
                                                                       : nullptr;
    if (!pPicture)
        return false;
    // Zeroed, so an index past the palette's own colours paints black.
    COLORREF colours[256] = {};
    uint8_t r = 0, g = 0, b = 0;
    for (int32_t i = 0; i < pPicture->nColours && i < 256; ++i) {
        // The cast wraps the running sum at 256: 250 plus a stored 10 gives 4.
        r = static_cast<uint8_t>(r + pPicture->pPalette[3 * i]);
        g = static_cast<uint8_t>(g + pPicture->pPalette[3 * i + 1]);
        b = static_cast<uint8_t>(b + pPicture->pPalette[3 * i + 2]);
        colours[i] = RGB(r, g, b);
    }
    const int32_t w = pPicture->nWidth;
    const int32_t h = pPicture->nHeight;
    std::vector<uint8_t> indices(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<uint32_t> bits(indices.size());
    uint8_t* pIndex = indices.data();
    uint32_t* pBits = bits.data();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t i = y * w + x;
            // Neighbours outside the picture count as 0, so the top left pixel is stored as its
            // plain index.
            const int nLeft = x > 0 ? pIndex[i - 1] : 0;
            const int nAbove = y > 0 ? pIndex[i - w] : 0;
            const int nUpperLeft = x > 0 && y > 0 ? pIndex[i - w - 1] : 0;
            // The guess needs neighbours already rebuilt, so the loops must run top down and left
            // to right.
            pIndex[i] = static_cast<uint8_t>(pPicture->pIndices[i] + Paeth(nLeft, nAbove, nUpperLeft));
            pBits[i] = colours[pIndex[i]];
        }
    return bitmap.CreateBitmap(w, h, 1, 32, pBits);
}
