// The bytes of the picture files, handed in before the board loads its pictures (browser, tests).
#pragma once

#include "Gdi.h"

#include <cstdint>
#include <vector>

// nId is IDB_PIECE or IDB_PIECE_SELECTED.
void SetPictureFile(int nId, std::vector<uint8_t> file);
// The loader for SetPictureLoader: the file handed in for nIDResource, read by our own .bmp reader.
bool LoadPictureFile(CBitmap& bitmap, int nIDResource);
