// The bytes of the picture files, handed in by the page before the board loads its pictures.
#pragma once

#include <cstdint>
#include <vector>

// nId is IDB_PIECE or IDB_PIECE_SELECTED.
void SetPictureFile(int nId, std::vector<uint8_t> file);
