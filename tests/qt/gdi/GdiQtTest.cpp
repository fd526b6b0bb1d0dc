// The bridge to Qt: bitmaps out as QImage, images and bitmap resources in as 32-bit bitmaps.
#include "GdiQt.h"

#include "Resource.h"

#include <gtest/gtest.h>

namespace {

// Compares pixels in both directions between CBitmap and QImage: ToQImage copies a bitmap out,
// while LoadBitmapImage and LoadBitmapResource fill a CBitmap that must still be empty. Colours go
// through RGB on one side and qRgb on the other, because the two put red and blue at opposite ends
// of the value. After a failed load an empty bitmap is still empty.
TEST(GdiQtTest, ColourBitmapBecomesAnRgb32ImageWithTheSameColours)
{
    const uint32_t bits[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(0x12, 0x34, 0x56)};
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(2, 2, 1, 32, bits));
    const QImage image = ToQImage(bmp);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0x12, 0x34, 0x56));
}

TEST(GdiQtTest, MonochromeBitmapBecomesBlackAndWhiteAndAnEmptyOneANullImage)
{
    // A row of a monochrome bitmap is padded to 16 bits, hence two bytes for two pixels. The
    // highest bit is the leftmost pixel, so 0x80 makes pixel 0 white and pixel 1 black.
    const uint8_t bits[] = {0x80, 0x00};
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(2, 1, 1, 1, bits));
    const QImage image = ToQImage(mono);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_TRUE(ToQImage(CBitmap()).isNull());
}

TEST(GdiQtTest, ImagesComeInAsColourBitmapsAndRoundTrip)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(x * 80, y * 120, 255 - x * 40, 128));
    CBitmap bmp;
    ASSERT_TRUE(LoadBitmapImage(bmp, image));
    EXPECT_EQ(bmp.BitsPixel(), 32);
    // At (2, 1) the formula gives 2 * 80, 1 * 120 and 255 - 2 * 40. The alpha of 128 does not
    // scale the colours.
    EXPECT_EQ(bmp.GetPixel(2, 1), RGB(160, 120, 175));
    const QImage back = ToQImage(bmp);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.pixel(x, y), qRgb(x * 80, y * 120, 255 - x * 40));
    EXPECT_FALSE(LoadBitmapImage(bmp, image)); // already holds pixels
    CBitmap other;
    EXPECT_FALSE(LoadBitmapImage(other, QImage()));
    EXPECT_TRUE(other.IsNull());
}

TEST(GdiQtTest, LoadsThePiecePicturesByIdAndNothingElse)
{
    for (int nId : {IDB_PIECE, IDB_PIECE_SELECTED}) {
        CBitmap bmp;
        ASSERT_TRUE(LoadBitmapResource(bmp, nId)) << nId;
        EXPECT_EQ(bmp.Width(), 58);
        EXPECT_EQ(bmp.Height(), 71);
        EXPECT_EQ(bmp.BitsPixel(), 32);
        EXPECT_EQ(bmp.GetPixel(0, 0), RGB(255, 0, 255)) << "the key colour arrives exact";
        EXPECT_FALSE(LoadBitmapResource(bmp, nId)) << "already holds pixels";
    }
    for (int nId : {0, -1, 129, 132, IDR_MAINFRAME + 1000}) {
        CBitmap bmp;
        EXPECT_FALSE(LoadBitmapResource(bmp, nId)) << nId;
        EXPECT_TRUE(bmp.IsNull());
    }
}

} // namespace
