// Reading of .bmp files into our bitmaps, in plain C++: the pictures load the same way wherever we run.
#pragma once

#include "Bitmap.h"

#include <cstddef>
#include <cstdint>

// Makes bmp a 32-bit bitmap with the pixels of a Windows bitmap file held in memory: an info header of
// 40 bytes or more, uncompressed (or bit fields for 16 and 32 bits), 1, 4, 8, 16, 24 or 32 bits a pixel,
// rows bottom-up or top-down. Fails on anything else, on a truncated file, or on a bitmap that already
// holds pixels.
bool LoadBitmapBmp(CBitmap& bmp, const uint8_t* pData, size_t nSize);
