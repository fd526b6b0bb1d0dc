// The raster layer's only door to Qt: pictures from the Qt resources in, finished bitmaps out as QImage.
#pragma once

#include "Bitmap.h"

#include <QImage>

// A copy in QImage::Format_RGB32; monochrome bitmaps come out black and white. Null for an empty bitmap.
QImage ToQImage(const CBitmap& bmp);

// Makes bmp a 32-bit bitmap with the image's pixels (alpha is dropped). Fails on a null image or on a
// bitmap that already holds pixels.
bool LoadBitmapImage(CBitmap& bmp, const QImage& image);

// Loads bitmap resource nId (an IDB_ id) from the program's compiled-in pictures as a 32-bit bitmap.
// Fails for an id without a picture, or on a bitmap that already holds pixels.
bool LoadBitmapResource(CBitmap& bmp, int nId);
