// The picture and icon files as compiled in: format, identical outlines, key colour only around the figure,
// a selected picture that stands out, and that our generator still makes exactly these bytes.
#include "PictureMaker.h"
#include "SpriteBitmap.h"

#include "Resource.h"
#include "pictures/ResourceNames.h"

#include <QFile>
#include <QIcon>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Reads the compiled-in pictures as raw bytes and checks them against the file formats, against
// each other and against what CPictureMaker produces. The piece tests go through ParsePiece, which
// decodes the bitmap without Qt, so Qt's loader can be compared with it; the icon tests combine
// header fields with sample pixels. An unknown id or an unreadable file gives an empty vector
// here, so callers must check the size before they index.
std::vector<uint8_t> ReadResource(int nId)
{
    const char* pszName = FindResourceName(nId);
    if (!pszName)
        return {};
    QFile file(QString::fromLatin1(pszName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    return std::vector<uint8_t>(data.begin(), data.end());
}

// Bitmap and icon files store numbers lowest byte first. There is no bounds check, so the caller
// must know that at + 1 lies inside the data.
uint32_t U16(const std::vector<uint8_t>& d, size_t at)
{
    return d[at] | (d[at + 1] << 8);
}
uint32_t U32(const std::vector<uint8_t>& d, size_t at)
{
    // The low half comes first: the bytes 36 04 00 00 in hexadecimal give 0x436, which is 1078.
    return U16(d, at) | (U16(d, at + 2) << 16);
}

// A piece bitmap as parsed from its bytes: pixels top row first as COLORREF.
struct PIECE_FILE {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<COLORREF> pixels;
    bool IsKey(int x, int y) const { return pixels[static_cast<size_t>(y * nWidth + x)] == PIECE_KEY_COLOUR; }
};

PIECE_FILE ParsePiece(const std::vector<uint8_t>& d)
{
    PIECE_FILE f;
    // The EXPECT checks record a failure and go on, so one run lists every wrong field. The plain
    // tests with a return are what keep the reads inside the data.
    EXPECT_GE(d.size(), 54u);
    if (d.size() < 54)
        return f;
    EXPECT_EQ(d[0], 'B');
    EXPECT_EQ(d[1], 'M');
    EXPECT_EQ(U32(d, 2), d.size()) << "file size field";
    EXPECT_EQ(U32(d, 14), 40u) << "BITMAPINFOHEADER";
    // Signed, because a negative height in this format means rows stored from the top down.
    const int32_t nWidth = static_cast<int32_t>(U32(d, 18));
    const int32_t nHeight = static_cast<int32_t>(U32(d, 22));
    EXPECT_EQ(nWidth, 58);
    EXPECT_EQ(nHeight, 71) << "positive: rows bottom-up";
    EXPECT_EQ(U16(d, 26), 1u) << "planes";
    EXPECT_EQ(U16(d, 28), 8u) << "bits per pixel";
    EXPECT_EQ(U32(d, 30), 0u) << "BI_RGB, uncompressed";
    // 0 is allowed because it stands for the full table of the bit depth, 256 colours at 8 bits.
    const uint32_t nClrUsed = U32(d, 46);
    EXPECT_TRUE(nClrUsed == 0 || nClrUsed == 256);
    const uint32_t nOffBits = U32(d, 10);
    EXPECT_EQ(nOffBits, 14u + 40u + 256u * 4u) << "a 256-entry colour table";
    // Rows are padded to a multiple of 4 bytes: 58 + 3 = 61, rounded down to 60, so each row ends
    // in 2 unused bytes.
    const size_t nStride = (static_cast<size_t>(nWidth) + 3) & ~size_t{3};
    // 1078 bytes of headers and colour table and 71 rows of 60 bytes make 5338 bytes.
    EXPECT_EQ(d.size(), nOffBits + nStride * static_cast<size_t>(nHeight));
    // Repeats the size checks as a gate: with these sizes confirmed, no index in the loop below
    // can pass the end of the data.
    if (nWidth != 58 || nHeight != 71 || d.size() != nOffBits + nStride * 71)
        return f;
    f.nWidth = nWidth;
    f.nHeight = nHeight;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // Row 0 of the picture is the last one stored: for a valid file it starts at 1078 + 70
            // * 60 = 5278.
            const size_t nIndex = d[nOffBits + static_cast<size_t>(nHeight - 1 - y) * nStride + static_cast<size_t>(x)];
            // The colour table follows the 14 and 40 bytes of headers, with 4 bytes per entry in
            // the order blue, green, red, unused. That is why red is read from at + 2.
            const size_t at = 54 + nIndex * 4;
            f.pixels.push_back(RGB(d[at + 2], d[at + 1], d[at]));
        }
    return f;
}

TEST(PictureFilesTest, BothPiecesAre58By71With8BitsAndAFullColourTableUncompressed)
{
    for (int nId : {IDB_PIECE, IDB_PIECE_SELECTED}) {
        SCOPED_TRACE(nId);
        const PIECE_FILE f = ParsePiece(ReadResource(nId));
        ASSERT_EQ(f.pixels.size(), 58u * 71u);
        // Qt reads the same file the same way, row order included.
        CSpriteBitmap loaded;
        // Loads through the class the drawing uses, so the hand-parsed pixels also vouch for what
        // appears on the board.
        ASSERT_TRUE(loaded.LoadBitmap(nId));
        for (int y = 0; y < 71; ++y)
            for (int x = 0; x < 58; ++x)
                ASSERT_EQ(loaded.GetPixel(x, y), f.pixels[static_cast<size_t>(y * 58 + x)]) << x << "," << y;
    }
}

TEST(PictureFilesTest, BothPiecesHaveTheSameKeyPixelsAndOnlyAroundTheFigure)
{
    const PIECE_FILE normal = ParsePiece(ReadResource(IDB_PIECE));
    const PIECE_FILE selected = ParsePiece(ReadResource(IDB_PIECE_SELECTED));
    ASSERT_EQ(normal.pixels.size(), 58u * 71u);
    ASSERT_EQ(selected.pixels.size(), 58u * 71u);

    int nKey = 0;
    for (int y = 0; y < 71; ++y)
        for (int x = 0; x < 58; ++x) {
            // Stops at the first difference. Once this loop is through, whatever is shown below
            // for the normal outline holds for the selected one too.
            ASSERT_EQ(normal.IsKey(x, y), selected.IsKey(x, y)) << x << "," << y;
            nKey += normal.IsKey(x, y);
        }
    // A figure with a real outline: key all round it, and most of the picture figure.
    EXPECT_GT(nKey, 58 * 71 / 5);
    // Of the 4118 pixels, more than 823 and fewer than 2059 must be key.
    EXPECT_LT(nKey, 58 * 71 / 2);
    for (auto [x, y] : {std::pair{0, 0}, {57, 0}, {0, 70}, {57, 70}})
        EXPECT_TRUE(normal.IsKey(x, y)) << "corner " << x << "," << y;

    // Every key pixel is reached from the border through key pixels: no key-coloured hole in the figure.
    std::vector<bool> reached(58 * 71);
    // A stack of pixels still to visit, seeded with the key pixels on the border.
    std::vector<std::pair<int, int>> todo;
    for (int y = 0; y < 71; ++y)
        for (int x = 0; x < 58; ++x)
            if ((x == 0 || y == 0 || x == 57 || y == 70) && normal.IsKey(x, y))
                todo.emplace_back(x, y);
    while (!todo.empty()) {
        // Copied rather than referenced, because pop_back destroys the element.
        const auto [x, y] = todo.back();
        todo.pop_back();
        // Neighbours are pushed unchecked and sorted out here. The bounds must be tested first,
        // since IsKey and reached would otherwise be indexed outside the picture. Skipping reached
        // pixels is what ends the loop.
        if (x < 0 || y < 0 || x >= 58 || y >= 71 || !normal.IsKey(x, y) || reached[static_cast<size_t>(y * 58 + x)])
            continue;
        reached[static_cast<size_t>(y * 58 + x)] = true;
        // Only the four straight neighbours count, so a key pixel joined to the surround by a
        // corner alone is reported as enclosed.
        todo.insert(todo.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
    }
    for (int y = 0; y < 71; ++y) {
        for (int x = 0; x < 58; ++x) {
            if (normal.IsKey(x, y)) {
                EXPECT_TRUE(reached[static_cast<size_t>(y * 58 + x)]) << "enclosed key pixel at " << x << "," << y;
            }
        }
    }
}

TEST(PictureFilesTest, TheSelectedPieceIsWarmerMoreColourfulAndMoreContrasty)
{
    struct STATS {
        double warmth = 0, saturation = 0, spread = 0;
    };
    // Averages over the figure alone; the key surround is skipped because its strong colour would
    // swamp the figures. For the colour (250, 160, 20), warmth is 250 - 20 = 230, saturation is
    // also 230, and the brightness is about 171.
    const auto stats = [](const PIECE_FILE& f) {
        STATS s;
        std::vector<double> luma;
        for (COLORREF c : f.pixels) {
            if (c == PIECE_KEY_COLOUR)
                continue;
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            s.warmth += r - b;
            s.saturation += std::max({r, g, b}) - std::min({r, g, b});
            luma.push_back(0.299 * r + 0.587 * g + 0.114 * b);
        }
        // luma has one entry per figure pixel, so its size is the divisor. If parsing failed, it
        // is 0 and the result is not a number; every comparison below is then false and the test
        // fails.
        s.warmth /= static_cast<double>(luma.size());
        s.saturation /= static_cast<double>(luma.size());
        double mean = 0;
        for (double l : luma)
            mean += l / static_cast<double>(luma.size());
        // Needs the finished mean, hence a second pass. With the square root below, spread is the
        // standard deviation of the brightness.
        for (double l : luma)
            s.spread += (l - mean) * (l - mean) / static_cast<double>(luma.size());
        s.spread = std::sqrt(s.spread);
        return s;
    };
    const STATS normal = stats(ParsePiece(ReadResource(IDB_PIECE)));
    const STATS selected = stats(ParsePiece(ReadResource(IDB_PIECE_SELECTED)));
    // The normal one is pale and soft; the selected one stands out at a glance.
    EXPECT_LT(normal.saturation, 40);
    // Both pictures share one outline, so the averages cover the same pixels and differ only
    // through the colours.
    EXPECT_GT(selected.warmth, normal.warmth + 100);
    EXPECT_GT(selected.saturation, normal.saturation * 3);
    EXPECT_GT(selected.spread, normal.spread * 1.5);
}

TEST(PictureFilesTest, TheIconIs32By32In16ColoursWithATransparentSurround)
{
    EXPECT_STREQ(FindResourceName(IDR_MAINFRAME), ":/res/12Pommlet.ico");
    const std::vector<uint8_t> d = ReadResource(IDR_MAINFRAME);
    // 6 bytes of icon header, 16 for the single directory entry and 40 for the bitmap header: the
    // fields read below lie within this.
    ASSERT_GE(d.size(), 22u + 40u);
    EXPECT_EQ(U16(d, 0), 0u);
    EXPECT_EQ(U16(d, 2), 1u) << "an icon";
    EXPECT_EQ(U16(d, 4), 1u) << "one image";
    EXPECT_EQ(d[6], 32);
    EXPECT_EQ(d[7], 32);
    EXPECT_EQ(d[8], 16) << "16 colours";
    EXPECT_EQ(U16(d, 12), 4u) << "4 bits per pixel";
    const uint32_t nOffset = U32(d, 18);
    // The image data must end exactly at the end of the file, with nothing after it.
    ASSERT_EQ(nOffset + U32(d, 14), d.size());
    // Offset 14 in the bitmap header is its own bit count, which must agree with the directory
    // entry above.
    EXPECT_EQ(U16(d, nOffset + 14), 4u);

    const QImage image(QString::fromLatin1(FindResourceName(IDR_MAINFRAME)));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(32, 32));
    // Samples the bottom corners and the middle of both sides; the centre of the picture must be
    // opaque.
    for (auto [x, y] : {std::pair{0, 31}, {31, 31}, {0, 16}, {31, 16}})
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
    EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255);
    EXPECT_FALSE(QIcon(QString::fromLatin1(FindResourceName(IDR_MAINFRAME))).isNull());
}

// The desktop icons, one rendering per size: the committed file is what the generator makes, and it is a
// Pommlet face of that size: opaque white hood, transparent around it, two dark eyes.
class DesktopIconTest : public testing::TestWithParam<int> {};

TEST_P(DesktopIconTest, TheGeneratorMakesTheCommittedFileAndItIsAFaceOfThatSize)
{
    const int nSize = GetParam();
    const QString strPath = QStringLiteral(POMMLET_DESKTOP_ICON_DIR "/") +
                            QString::fromStdString(CPictureMaker::DesktopIconFileName(nSize));
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << strPath.toStdString();
    const QByteArray committed = file.readAll();
    const std::vector<uint8_t> made = CPictureMaker::DesktopIconPng(nSize);
    // A difference does not stop the test: the checks below look at the freshly made picture, not
    // at the committed one.
    EXPECT_EQ(made, std::vector<uint8_t>(committed.begin(), committed.end())) << "run pommlet_make_pictures";

    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(made.data()), static_cast<int>(made.size()), "PNG"));
    ASSERT_EQ(image.size(), QSize(nSize, nSize));
    ASSERT_TRUE(image.hasAlphaChannel());
    // Takes a position as fractions of the size, so the same checks serve every icon. A fraction
    // of 1.0 would be one past the last pixel, so it is capped: at size 16, 0.5 gives 8 and 1.0
    // gives 15.
    const auto at = [&](double fx, double fy) {
        return image.pixel(std::min(nSize - 1, static_cast<int>(fx * nSize)),
                           std::min(nSize - 1, static_cast<int>(fy * nSize)));
    };
    // Transparent below the head's round corners and between the ears.
    for (auto [fx, fy] : {std::pair{0.0, 1.0}, {1.0, 1.0}, {0.5, 0.0}})
        EXPECT_EQ(qAlpha(at(fx, fy)), 0) << "at " << fx << "," << fy;
    // The hood above the face is white; each eye (at 37 % and 63 % across, 66 % down) is dark.
    EXPECT_EQ(qAlpha(at(0.5, 0.2)), 255);
    EXPECT_GT(qGray(at(0.5, 0.2)), 200);
    for (double fx : {0.37, 0.63}) {
        // Searches a small box round the eye's centre for its darkest pixel, since the centre
        // falls differently on the pixel grid at each size. Steps of half a pixel leave no pixel
        // of the box out.
        int nDarkest = 255;
        for (double dy = -0.06; dy <= 0.06; dy += 0.5 / nSize)
            for (double dx = -0.03; dx <= 0.03; dx += 0.5 / nSize)
                nDarkest = std::min(nDarkest, qGray(at(fx + dx, 0.66 + dy)));
        EXPECT_LT(nDarkest, 90) << "no dark eye at " << fx;
    }
}

// Each entry of DESKTOP_ICON_SIZES becomes a test of its own, so a size added there also needs its
// committed file.
INSTANTIATE_TEST_SUITE_P(EverySize, DesktopIconTest, testing::ValuesIn(CPictureMaker::DESKTOP_ICON_SIZES));

// Compares whole files byte by byte, so any change to the generator's output, even one that cannot
// be seen, calls for the files to be made again.
TEST(PictureFilesTest, TheGeneratorStillMakesExactlyTheCommittedFiles)
{
    const CPictureMaker maker;
    EXPECT_EQ(maker.PieceBitmap(false), ReadResource(IDB_PIECE));
    EXPECT_EQ(maker.PieceBitmap(true), ReadResource(IDB_PIECE_SELECTED));
    EXPECT_EQ(maker.Icon(), ReadResource(IDR_MAINFRAME));
}

} // namespace
