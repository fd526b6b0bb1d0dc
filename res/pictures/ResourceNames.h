// The one table from resource ids to the names of the compiled-in pictures and icon.
#pragma once

#include "Resource.h"

struct RESOURCE_NAME {
    int nId;
    const char* pszName;
};

// Names in the Qt resource system (usable with QImage, QIcon, QFile).
inline constexpr RESOURCE_NAME RESOURCE_NAMES[] = {
    {IDB_PIECE, ":/res/Piece.bmp"},
    {IDB_PIECE_SELECTED, ":/res/PieceSelected.bmp"},
    {IDR_MAINFRAME, ":/res/12Pommlet.ico"},
};

// The resource name for nId, or null when the program has no picture of that id.
const char* FindResourceName(int nId);
