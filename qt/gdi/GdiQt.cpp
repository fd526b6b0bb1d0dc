// Conversions between our bitmaps and Qt images, and loading of bitmap resources by id.
#include "GdiQt.h"

#include "pictures/ResourceNames.h"

#include <QString>

#include <vector>

// Copies pixels between bitmaps and Qt images one colour channel at a time, so neither side
// depends on how the other packs a pixel. A resource load goes from id to name to QImage and then
// through the same image-to-bitmap copy. Failure shows as a null image or as false.
QImage ToQImage(const CBitmap& bmp)
{
    if (bmp.IsNull())
        return {};
    const int nWidth = bmp.Width();
    QImage image(nWidth, bmp.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < bmp.Height(); ++y) {
        auto* pLine = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (bmp.BitsPixel() == 32) {
            // Rows lie back to back without padding: with a width of 10, row 2 starts at word 20.
            const uint32_t* pSrc = bmp.Bits() + static_cast<size_t>(y) * static_cast<size_t>(nWidth);
            for (int x = 0; x < nWidth; ++x)
                pLine[x] = qRgb(GetRValue(pSrc[x]), GetGValue(pSrc[x]), GetBValue(pSrc[x]));
        } else {
            for (int x = 0; x < nWidth; ++x)
                pLine[x] = bmp.GetPixel(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return image;
}

bool LoadBitmapImage(CBitmap& bmp, const QImage& image)
{
    if (image.isNull() || !bmp.IsNull())
        return false;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    std::vector<uint32_t> bits;
    bits.reserve(static_cast<size_t>(rgb.width()) * static_cast<size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pLine = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            bits.push_back(RGB(static_cast<uint8_t>(qRed(pLine[x])), static_cast<uint8_t>(qGreen(pLine[x])),
                               static_cast<uint8_t>(qBlue(pLine[x]))));
    }
    return bmp.CreateBitmap(rgb.width(), rgb.height(), 1, 32, bits.data());
}

bool LoadBitmapResource(CBitmap& bmp, int nId)
{
    const char* pszName = FindResourceName(nId);
    if (!pszName || !bmp.IsNull())
        return false;
    // A picture Qt cannot read gives a null QImage, which LoadBitmapImage turns down, so that
    // failure also comes back as false.
    return LoadBitmapImage(bmp, QImage(QString::fromLatin1(pszName)));
}
