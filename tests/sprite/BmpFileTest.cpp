// Our own .bmp reader (the one the web page uses) against Qt's image reader (the one the desktop uses):
// the same pixels for the piece pictures and for files of every depth, and no crash on damaged files.
#include "BmpFile.h"
#include "GdiQt.h"

#include "Resource.h"
#include "pictures/ResourceNames.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const QByteArray& data)
{
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::vector<uint8_t> ReadResource(int nId)
{
    QFile file(QString::fromLatin1(FindResourceName(nId)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Bytes(file.readAll());
}

std::vector<uint8_t> WriteBmp(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return Bytes(data);
}

// Both readers on the same bytes must give the same bitmap, pixel for pixel.
void ExpectSameAsQt(const std::vector<uint8_t>& file)
{
    CBitmap ours;
    ASSERT_TRUE(LoadBitmapBmp(ours, file.data(), file.size()));
    CBitmap theirs;
    ASSERT_TRUE(LoadBitmapImage(theirs, QImage::fromData(QByteArray(reinterpret_cast<const char*>(file.data()),
                                                                    static_cast<qsizetype>(file.size())))));
    ASSERT_EQ(ours.Width(), theirs.Width());
    ASSERT_EQ(ours.Height(), theirs.Height());
    for (int y = 0; y < ours.Height(); ++y)
        for (int x = 0; x < ours.Width(); ++x)
            ASSERT_EQ(ours.GetPixel(x, y), theirs.GetPixel(x, y)) << "at " << x << "," << y;
}

// A picture with different pixels everywhere, so a swapped channel, row or nibble shows.
QImage Pattern(int nWidth, int nHeight, QImage::Format format)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x * y * 13 + 7) & 0xFF));
    return image.convertToFormat(format);
}

} // namespace

TEST(BmpFile, PiecePicturesReadAsQtReadsThem)
{
    for (int nId : {IDB_PIECE, IDB_PIECE_SELECTED}) {
        SCOPED_TRACE(nId);
        ExpectSameAsQt(ReadResource(nId));
    }
}

TEST(BmpFile, EveryDepthQtWritesReadsTheSame)
{
    // Odd widths give padded rows; 1, 8, 24 and 32 bits are what Qt's writer makes of these formats.
    const QImage::Format formats[] = {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888,
                                      QImage::Format_RGB32, QImage::Format_ARGB32};
    for (QImage::Format format : formats)
        for (int nWidth : {1, 7, 33}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " width " << nWidth);
            ExpectSameAsQt(WriteBmp(Pattern(nWidth, 5, format)));
        }
}

TEST(BmpFile, TopDownRowsKeepTheirOrder)
{
    std::vector<uint8_t> file = WriteBmp(Pattern(9, 6, QImage::Format_RGB888));
    CBitmap bottomUp;
    ASSERT_TRUE(LoadBitmapBmp(bottomUp, file.data(), file.size()));
    // Negative height: the same rows stored the other way round.
    const size_t nStride = (9 * 3 + 3) / 4 * 4;
    const uint32_t nOffset = file[10] | (file[11] << 8);
    std::vector<uint8_t> flipped = file;
    for (size_t r = 0; r < 6; ++r)
        std::copy_n(file.begin() + nOffset + static_cast<long>(r * nStride), nStride,
                    flipped.begin() + nOffset + static_cast<long>((5 - r) * nStride));
    const int32_t nNegative = -6;
    for (int i = 0; i < 4; ++i)
        flipped[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(nNegative) >> (8 * i));
    CBitmap topDown;
    ASSERT_TRUE(LoadBitmapBmp(topDown, flipped.data(), flipped.size()));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(topDown.GetPixel(x, y), bottomUp.GetPixel(x, y));
}

TEST(BmpFile, DamagedFilesAndFullBitmapsAreRefused)
{
    const std::vector<uint8_t> file = ReadResource(IDB_PIECE);
    for (size_t nCut : {size_t{0}, size_t{13}, size_t{53}, size_t{1077}, file.size() - 1}) {
        CBitmap bmp;
        EXPECT_FALSE(LoadBitmapBmp(bmp, file.data(), nCut)) << "cut at " << nCut;
        EXPECT_TRUE(bmp.IsNull());
    }
    std::vector<uint8_t> notBmp = file;
    notBmp[0] = 'X';
    CBitmap bmp;
    EXPECT_FALSE(LoadBitmapBmp(bmp, notBmp.data(), notBmp.size()));
    ASSERT_TRUE(LoadBitmapBmp(bmp, file.data(), file.size()));
    EXPECT_FALSE(LoadBitmapBmp(bmp, file.data(), file.size())) << "a bitmap that holds pixels";
}
