// CSpriteBitmap: a piece picture drawn with one key colour left transparent; DrawPiece draws one board piece.
#pragma once

#include "Gdi.h"
#include "Geometry.h"
#include "Piece.h"

// The colour around the figure in both piece pictures.
constexpr COLORREF PIECE_KEY_COLOUR = RGB(255, 0, 255);

// Loads one of the program's picture resources (IDB_PIECE, IDB_PIECE_SELECTED) into an empty bitmap as a
// 32-bit picture. Each front end has its own: the desktop's compiled-in resources, the files the page
// fetched, the executable's resources.
using PictureLoader = bool (*)(CBitmap& bitmap, int nIDResource);
// Names the loader that LoadBitmap uses from now on.
void SetPictureLoader(PictureLoader pfnLoader);

class CSpriteBitmap : public CBitmap, public CPiecePicture {
public:
    // nIDResource is IDB_PIECE or IDB_PIECE_SELECTED, through the loader last named; false without one.
    bool LoadBitmap(int nIDResource);
    // Asked of the bitmap at every call, never cached; (0, 0) for a picture that did not load.
    CSize GetSize() const override;
    // Copies the picture onto pDC with its top-left corner at ptDest (logical units); pixels of the key
    // colour leave the target as it was. Writes the target once, from an off-screen composition.
    // Draws nothing for a picture that did not load.
    void DrawTransparent(CDC* pDC, CPoint ptDest, COLORREF crColour) const;
};

// Draws a present piece with its selected or normal picture at its position, and nothing for a removed
// piece. Every piece of the program shows CSpriteBitmap pictures, so the pictures are taken as such.
void DrawPiece(CDC* pDC, const CPiece& piece);
