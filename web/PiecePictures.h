// The piece pictures compiled into the module (PictureData.cpp, made by web/pictures.mjs from the .bmp
// files) and the loader the board reads them with.
#pragma once

#include "Bitmap.h"

#include <cstdint>

// A picture's colours and pixels as the build writes them: the palette as R, G, B entries sorted by
// brightness, each byte the difference (mod 256) from the one three before; a palette index per pixel, rows
// top down, each the difference from PNG's Paeth guess from the indices left, above and upper left.
struct CPictureData {
    int32_t nWidth;
    int32_t nHeight;
    int32_t nColours;
    const uint8_t* pPalette;
    const uint8_t* pIndices;
};

extern const CPictureData PICTURE_PIECE;
extern const CPictureData PICTURE_PIECE_SELECTED;

// The board's picture loader: IDB_PIECE or IDB_PIECE_SELECTED as a 32-bit bitmap, the pixels the .bmp file
// has; false for any other id.
bool LoadPiecePicture(CBitmap& bitmap, int nIDResource);
