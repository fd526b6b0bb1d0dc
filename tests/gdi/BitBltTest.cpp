// BitBlt: every raster operation from its truth table, the colour and monochrome conversions, and clipping.
#include "Gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Runs BitBlt between two small memory contexts and compares the destination pixels with values
// worked out without the blitter. SURFACE pairs a context with a selected bitmap, loads its pixels
// through the bitmap and reads them back the same way, so BitBlt is the only drawing call under
// test. Colours and viewport origins belong to the contexts and have to be set before the blit
// that uses them. Most tests are tables of cases that build fresh surfaces on each turn, because a
// blit overwrites its destination.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// A memory context with its own bitmap of the given pixels.
struct SURFACE {
    // Declared before bmp, so bmp is destroyed first, while still selected; the context then falls
    // back on its own bitmap.
    CDC dc;
    CBitmap bmp;
    // Pixels are given row by row; an empty list leaves the bitmap as created. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    SURFACE(int w, int h, unsigned nBits, const std::vector<COLORREF>& pixels = {})
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateBitmap(w, h, 1, nBits, nullptr));
        dc.SelectObject(&bmp);
        // With w = 3, index 4 lands at column 1, row 1.
        for (size_t i = 0; i < pixels.size(); ++i)
            bmp.SetPixel(static_cast<int>(i) % w, static_cast<int>(i) / w, pixels[i]);
    }
    // Returns the pixels in the order the constructor takes them, so the result compares directly
    // with a vector of expected colours.
    std::vector<COLORREF> Pixels() const
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                out.push_back(bmp.GetPixel(x, y));
        return out;
    }
};

// Each operation written out by hand as a formula of pattern, source and destination; the layer only
// knows truth tables. Pattern is the default white brush.
struct ROP_CASE {
    const char* pszName;
    uint32_t dwRop;
    // Arguments are pattern, source, destination. A ~ also sets the high byte, so the caller has
    // to mask the result to 24 bits.
    std::function<uint32_t(uint32_t, uint32_t, uint32_t)> formula;
};
// The truth table sits in bits 16..23 of the code, indexed by 4 * pattern + 2 * source +
// destination. For DSna it is 0x22, with bits 1 and 5 set: source 0 and destination 1 under either
// pattern, which is d & ~s.
const ROP_CASE ROP_CASES[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
    {"DSna", 0x00220326, [](uint32_t, uint32_t s, uint32_t d) { return d & ~s; }},
    {"DPSao", 0x00EA02E9, [](uint32_t p, uint32_t s, uint32_t d) { return (p & s) | d; }},
    {"PSDPxax", 0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return ((d ^ p) & s) ^ p; }},
};

TEST(BitBltTest, ColourOperationsFollowTheirFormulaBitByBit)
{
    // The fourth pair, A5A5A5 over 5A5AA5, alone holds all four combinations of source and
    // destination bits: the upper bytes differ in every bit and the low bytes are equal.
    const std::vector<COLORREF> src = {0x000000, 0xFFFFFF, 0x123456, 0xA5A5A5, 0x0F0F0F, 0xFF00FF};
    const std::vector<COLORREF> dst = {0xFFFFFF, 0x000000, 0x654321, 0x5A5AA5, 0x00FF00, 0x13579B};
    for (const ROP_CASE& c : ROP_CASES) {
        SURFACE s(3, 2, 32, src), d(3, 2, 32, dst);
        ASSERT_TRUE(d.dc.BitBlt(0, 0, 3, 2, &s.dc, 0, 0, c.dwRop)) << c.pszName;
        const std::vector<COLORREF> got = d.Pixels();
        // For NOTSRCCOPY, 0x123456 gives 0xFFEDCBA9, and the mask leaves 0xEDCBA9, since a pixel
        // read back has no high byte.
        for (size_t i = 0; i < src.size(); ++i)
            EXPECT_EQ(got[i], c.formula(0xFFFFFF, src[i], dst[i]) & 0xFFFFFF) << c.pszName << " pixel " << i;
    }
}

TEST(BitBltTest, AnyTruthTableWorksOnMonochromePixels)
{
    // Source 0 0 1 1, destination 0 1 0 1: the four pixels read out bits 4..7 of the table (pattern 1).
    for (uint32_t nTable = 0; nTable < 256; ++nTable) {
        // Pixel i has table index 4 + 2 * source + destination: pixel 2, with source 1 and
        // destination 0, reads bit 6.
        SURFACE s(4, 1, 1, {BLACK, BLACK, WHITE, WHITE}), d(4, 1, 1, {BLACK, WHITE, BLACK, WHITE});
        // The low word stays zero, so the result has to come from the table byte alone. Table 0x88
        // has only bit 7 set in its upper half, which turns only pixel 3 white.
        ASSERT_TRUE(d.dc.BitBlt(0, 0, 4, 1, &s.dc, 0, 0, nTable << 16));
        const std::vector<COLORREF> got = d.Pixels();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[static_cast<size_t>(i)], ((nTable >> (4 + i)) & 1) ? WHITE : BLACK)
                << "table " << std::hex << nTable << " pixel " << i;
    }
}

TEST(BitBltTest, ColourToMonochromeMarksTheSourceBackgroundColourOnly)
{
    const COLORREF key = RGB(255, 0, 255);
    // Two pixels miss the key by one step in a single channel, so only an exact comparison passes.
    // Rounding to the nearer of black and white would also turn the key white whatever the
    // background is.
    const std::vector<COLORREF> src = {key, RGB(254, 0, 255), RGB(255, 1, 255), WHITE, BLACK, key};
    struct CASE {
        COLORREF srcBk;
        std::vector<COLORREF> expected;
    };
    const CASE cases[] = {
        {key, {WHITE, BLACK, BLACK, BLACK, BLACK, WHITE}},
        {WHITE, {BLACK, BLACK, BLACK, WHITE, BLACK, BLACK}},
        {BLACK, {BLACK, BLACK, BLACK, BLACK, WHITE, BLACK}},
    };
    for (const CASE& c : cases) {
        SURFACE s(6, 1, 32, src), d(6, 1, 1);
        s.dc.SetBkColor(c.srcBk);
        // The destination's own colours play no part in this direction.
        d.dc.SetBkColor(RGB(1, 2, 3));
        d.dc.SetTextColor(RGB(4, 5, 6));
        ASSERT_TRUE(d.dc.BitBlt(0, 0, 6, 1, &s.dc, 0, 0, SRCCOPY));
        EXPECT_EQ(d.Pixels(), c.expected) << std::hex << c.srcBk;
    }
}

TEST(BitBltTest, MonochromeToColourTakesTheDestinationsBackgroundForOneAndTextColourForZero)
{
    struct CASE {
        COLORREF dstBk, dstText;
        uint32_t dwRop;
        // Colour of both destination pixels before the blit, so the two results differ only
        // through the source bit.
        COLORREF under;
        std::vector<COLORREF> expected; // for source bits 1 0
    };
    const COLORREF under = RGB(0x12, 0x34, 0x56);
    // White expands to all ones and black to zero, which makes the mask steps work: under & ~WHITE
    // is black and under & ~BLACK is under, while SRCAND gives the reverse.
    const CASE cases[] = {
        {WHITE, BLACK, SRCCOPY, under, {WHITE, BLACK}},
        {RGB(10, 20, 30), RGB(40, 50, 60), SRCCOPY, under, {RGB(10, 20, 30), RGB(40, 50, 60)}},
        // The sprite step: white mask over the key colour turns it black, the rest stays.
        {WHITE, BLACK, 0x00220326, under, {BLACK, under}},
        // The composition step: only where the mask is white does the destination survive.
        {WHITE, BLACK, SRCAND, under, {under, BLACK}},
    };
    for (const CASE& c : cases) {
        SURFACE s(2, 1, 1, {WHITE, BLACK}), d(2, 1, 32, {c.under, c.under});
        s.dc.SetBkColor(RGB(99, 99, 99)); // the source's colours play no part
        s.dc.SetTextColor(RGB(98, 98, 98));
        d.dc.SetBkColor(c.dstBk);
        d.dc.SetTextColor(c.dstText);
        ASSERT_TRUE(d.dc.BitBlt(0, 0, 2, 1, &s.dc, 0, 0, c.dwRop));
        EXPECT_EQ(d.Pixels(), c.expected) << std::hex << c.dwRop;
    }
}

// Source pixels are numbered 1.. so every copied pixel tells where it came from; 0 is untouched.
TEST(BitBltTest, ClipsToBothBitmapsAndHonoursBothViewportOrigins)
{
    struct CASE {
        const char* pszName;
        // An origin is added to the logical coordinate: destination x 0 with origin 2 starts at
        // device column 2, and source x 1 with origin -1 at column 0.
        int dstOrgX, srcOrgX;
        int x, y, w, h, xSrc, ySrc;
        int dx0, dy0, sx0, sy0, cw, ch; // expected: device destination, device source, copied size
    };
    // Clipping one side moves the other along. In "left of target", x = -2 loses two of four
    // columns, so reading starts at source column 2. In "far away", x + w does not fit in an int,
    // so the clipping must not depend on such a sum.
    const CASE cases[] = {
        {"inside", 0, 0, 1, 1, 2, 2, 0, 0, 1, 1, 0, 0, 2, 2},
        {"left of target", 0, 0, -2, 0, 4, 2, 0, 0, 0, 0, 2, 0, 2, 2},
        {"below target", 0, 0, 3, 4, 4, 4, 0, 0, 3, 4, 0, 0, 3, 2},
        {"beyond source", 0, 0, 0, 0, 6, 6, 2, 3, 0, 0, 2, 3, 2, 1},
        {"before source", 0, 0, 0, 0, 3, 3, -1, -2, 1, 2, 0, 0, 2, 1},
        {"target origin", 2, 0, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 2, 2},
        {"source origin", 0, -1, 0, 0, 2, 2, 1, 0, 0, 0, 0, 0, 2, 2},
        {"nothing visible", 0, 0, 6, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"empty extent", 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},
        {"negative extent", 0, 0, 2, 2, -2, -2, 0, 0, 0, 0, 0, 0, 0, 0},
        {"far away", 0, 0, INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MAX, INT_MIN, INT_MAX, 0, 0, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        std::vector<COLORREF> src;
        for (COLORREF i = 1; i <= 16; ++i)
            src.push_back(i);
        SURFACE s(4, 4, 32, src), d(6, 6, 32);
        d.dc.SetViewportOrg(c.dstOrgX, 0);
        s.dc.SetViewportOrg(c.srcOrgX, 0);
        // A blit that is clipped away entirely still succeeds.
        ASSERT_TRUE(d.dc.BitBlt(c.x, c.y, c.w, c.h, &s.dc, c.xSrc, c.ySrc, SRCCOPY)) << c.pszName;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool bIn = x >= c.dx0 && x < c.dx0 + c.cw && y >= c.dy0 && y < c.dy0 + c.ch;
                // Source pixel (x, y) holds y * 4 + x + 1. In "beyond source", device (0, 0) comes
                // from (2, 3) and must be 3 * 4 + 2 + 1 = 15.
                const COLORREF expected =
                    bIn ? static_cast<COLORREF>((c.sy0 + y - c.dy0) * 4 + (c.sx0 + x - c.dx0) + 1) : 0;
                EXPECT_EQ(d.bmp.GetPixel(x, y), expected) << c.pszName << " at " << x << "," << y;
            }
        }
    }
}

TEST(BitBltTest, OverlappingCopyWithinOneBitmapReadsTheOriginalPixels)
{
    // Both directions are needed, as a plain in-place loop fails in just one of them: left to
    // right, a shift of 1 would smear the row to 1 1 1 1 1; right to left, a shift of -1 would
    // give 5 5 5 5 5.
    for (int nShift : {1, -1}) {
        SURFACE d(5, 1, 32, {1, 2, 3, 4, 5});
        ASSERT_TRUE(d.dc.BitBlt(nShift > 0 ? 1 : 0, 0, 4, 1, &d.dc, nShift > 0 ? 0 : 1, 0, SRCCOPY));
        const std::vector<COLORREF> expected =
            nShift > 0 ? std::vector<COLORREF>{1, 1, 2, 3, 4} : std::vector<COLORREF>{2, 3, 4, 5, 5};
        EXPECT_EQ(d.Pixels(), expected) << nShift;
    }
}

TEST(BitBltTest, NeedsASourceOnlyWhenTheOperationReadsOne)
{
    SURFACE d(2, 1, 32, {RGB(1, 2, 3), RGB(4, 5, 6)});
    CDC notCreated;
    EXPECT_FALSE(d.dc.BitBlt(0, 0, 2, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(d.dc.BitBlt(0, 0, 2, 1, &notCreated, 0, 0, SRCAND));
    // A refused blit leaves the destination as it was.
    EXPECT_EQ(d.Pixels(), (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
    EXPECT_TRUE(d.dc.BitBlt(0, 0, 1, 1, nullptr, 0, 0, WHITENESS));
    EXPECT_TRUE(d.dc.BitBlt(1, 0, 1, 1, nullptr, 0, 0, DSTINVERT));
    // DSTINVERT complements each channel: 255 - 4 = 251, 255 - 5 = 250, 255 - 6 = 249.
    EXPECT_EQ(d.Pixels(), (std::vector<COLORREF>{WHITE, RGB(251, 250, 249)}));
    // The destination context has to exist even for an operation that reads no source.
    EXPECT_FALSE(notCreated.BitBlt(0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

} // namespace
