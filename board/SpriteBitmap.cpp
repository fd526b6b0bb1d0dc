// Transparent drawing of the piece pictures through masks in memory contexts, and drawing of one piece.
// Plain C++: the loading of the pictures lives apart (SpriteBitmapLoad.cpp here, web/ in the browser).
#include "SpriteBitmap.h"

// DSna: destination AND NOT source, turns the key-coloured pixels of the copy black.
constexpr uint32_t ROP_DSNA = 0x00220326;

namespace {
PictureLoader s_pfnLoader = nullptr;
}

void SetPictureLoader(PictureLoader pfnLoader)
{
    s_pfnLoader = pfnLoader;
}

bool CSpriteBitmap::LoadBitmap(int nIDResource)
{
    return s_pfnLoader != nullptr && s_pfnLoader(*this, nIDResource);
}

CSize CSpriteBitmap::GetSize() const
{
    BITMAP bm;
    if (!GetObject(&bm))
        return CSize{};
    return CSize{bm.bmWidth, bm.bmHeight};
}

void CSpriteBitmap::DrawTransparent(CDC* pDC, CPoint ptDest, COLORREF crColour) const
{
    if (!pDC || IsNull())
        return;
    // Selecting the picture into a context needs a non-const bitmap; it is only ever read there.
    CBitmap* pPicture = const_cast<CSpriteBitmap*>(this);

    // 1. The picture's size in pixels.
    BITMAP bm;
    GetObject(&bm);
    const int w = bm.bmWidth;
    const int h = bm.bmHeight;

    // 2. Size and origin in the target's logical units. The size is taken as the difference of the two
    // converted points: with the viewport origin moved, converting the size alone would shrink it.
    POINT ptSize{w, h};
    POINT ptOrg{0, 0};
    pDC->DPtoLP(&ptSize);
    pDC->DPtoLP(&ptOrg);
    ptSize.x -= ptOrg.x;
    ptSize.y -= ptOrg.y;

    // 3. Image context with the picture.
    CDC dcImage;
    dcImage.CreateCompatibleDC(pDC);
    CBitmap* pOldBitmapImage = dcImage.SelectObject(pPicture);
    dcImage.SetMapMode(pDC->GetMapMode());
    // The memory contexts keep their own origin; their logical origin is where their bitmaps begin.
    POINT ptMem{0, 0};
    dcImage.DPtoLP(&ptMem);

    // 4. Mask context.
    CDC dcMask;
    dcMask.CreateCompatibleDC(pDC);
    dcMask.SetMapMode(pDC->GetMapMode());

    // 5. Monochrome mask bitmap.
    CBitmap bmMask;
    bmMask.CreateBitmap(w, h, 1, 1, nullptr);
    CBitmap* pOldBitmapMask = dcMask.SelectObject(&bmMask);

    // 6. The key colour is the image context's background colour...
    dcImage.SetBkColor(crColour);

    // 7. ...so copying to monochrome makes the mask white exactly where the key colour is.
    dcMask.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, &dcImage, ptMem.x, ptMem.y, SRCCOPY);

    // 8. Sprite context with a bitmap in the picture's format.
    CDC dcSprite;
    dcSprite.CreateCompatibleDC(pDC);
    dcSprite.SetMapMode(pDC->GetMapMode());
    CBitmap bmSprite;
    bmSprite.CreateCompatibleBitmap(&dcImage, w, h);
    CBitmap* pOldBitmapSprite = dcSprite.SelectObject(&bmSprite);

    // 9. A copy of the picture.
    dcSprite.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, &dcImage, ptMem.x, ptMem.y, SRCCOPY);

    // 10. The mask enters as white over the key colour (default colours), which turns black.
    dcSprite.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, &dcMask, ptMem.x, ptMem.y, ROP_DSNA);

    // 11. Composition context.
    CDC dcComp;
    dcComp.CreateCompatibleDC(pDC);
    dcComp.SetMapMode(pDC->GetMapMode());
    CBitmap bmComp;
    bmComp.CreateCompatibleBitmap(&dcImage, w, h);
    CBitmap* pOldBitmapComp = dcComp.SelectObject(&bmComp);

    // 12. What the target shows under the picture.
    dcComp.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, pDC, ptDest.x, ptDest.y, SRCCOPY);

    // 13. Kept where the key colour is, black elsewhere.
    dcComp.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, &dcMask, ptMem.x, ptMem.y, SRCAND);

    // 14. The picture's own pixels fill the black.
    dcComp.BitBlt(ptMem.x, ptMem.y, ptSize.x, ptSize.y, &dcSprite, ptMem.x, ptMem.y, SRCINVERT);

    // 15. The one write to the target.
    pDC->BitBlt(ptDest.x, ptDest.y, ptSize.x, ptSize.y, &dcComp, ptMem.x, ptMem.y, SRCCOPY);

    // 16. Displaced bitmaps back.
    dcComp.SelectObject(pOldBitmapComp);
    dcSprite.SelectObject(pOldBitmapSprite);
    dcMask.SelectObject(pOldBitmapMask);
    dcImage.SelectObject(pOldBitmapImage);

    // 17. Free in order; the picture is only deselected.
    bmComp.DeleteObject();
    dcComp.DeleteDC();
    bmSprite.DeleteObject();
    dcSprite.DeleteDC();
    bmMask.DeleteObject();
    dcMask.DeleteDC();
    dcImage.DeleteDC();
}

void DrawPiece(CDC* pDC, const CPiece& piece)
{
    if (piece.GetState() == PIECE_REMOVED)
        return;
    // The selection mark is read directly: for a present piece it is what IsSelected reports.
    const CPiecePicture* pPicture = piece.GetSelectedMark() ? piece.GetSelPicture() : piece.GetPicture();
    if (!pPicture)
        return;
    static_cast<const CSpriteBitmap*>(pPicture)->DrawTransparent(pDC, CPoint{piece.GetX(), piece.GetY()},
                                                                 PIECE_KEY_COLOUR);
}
