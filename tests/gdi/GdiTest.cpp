// Bitmaps and memory contexts: creation, formats, selection rules, attributes, fills and the live count.
#include "Gdi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Exercises the life of bitmaps and memory contexts: what may be created, how a bitmap moves in
// and out of a context, and what happens when either is destroyed first. A context starts on a
// bitmap of its own and returns to it when the selected one goes away, and a bitmap can be held by
// one context at a time. Drawing through a context changes the pixels of the selected bitmap, so
// the tests draw on one side and read on the other. The live count is shared by the whole program,
// so tests compare it with a value taken at their start.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// A colour packs red in the low byte; checked where it is compiled.
static_assert(RGB(0x12, 0x34, 0x56) == 0x00563412);
// The getters have to undo the packing, with red taken from the lowest byte.
static_assert(GetRValue(0x00563412) == 0x12 && GetGValue(0x00563412) == 0x34 && GetBValue(0x00563412) == 0x56);
static_assert(RGB(255, 0, 255) == 0x00FF00FF);

TEST(BitmapTest, CreatesOnlyTheTwoFormatsWithPositiveSizes)
{
    struct CASE {
        int w, h;
        unsigned planes, bits;
        bool ok;
    };
    // The last two rows have positive sides but are refused for their total size: 2^20 by 2^20 is
    // 2^40 pixels, or 2^37 bytes even at one bit each.
    const CASE cases[] = {
        {4, 3, 1, 1, true},
        {4, 3, 1, 32, true},
        {4, 3, 1, 8, false},
        {4, 3, 1, 24, false},
        {4, 3, 2, 1, false},
        {0, 3, 1, 32, false},
        {4, 0, 1, 32, false},
        {-4, 3, 1, 32, false},
        {INT_MAX, INT_MAX, 1, 32, false},
        {1 << 20, 1 << 20, 1, 1, false},
    };
    const GDI_LIVE_OBJECTS before = GdiLiveObjects();
    for (const CASE& c : cases) {
        // Destroyed at the end of each turn, which brings the count back for the next case.
        CBitmap bmp;
        EXPECT_EQ(bmp.CreateBitmap(c.w, c.h, c.planes, c.bits, nullptr), c.ok)
            << c.w << "x" << c.h << " planes " << c.planes << " bits " << c.bits;
        EXPECT_EQ(bmp.IsNull(), !c.ok);
        // A refused creation must not be counted, or the total would drift with each failure.
        EXPECT_EQ(GdiLiveObjects().nBitmaps, before.nBitmaps + (c.ok ? 1 : 0));
    }
    EXPECT_EQ(GdiLiveObjects(), before);
}

TEST(BitmapTest, DescribesItselfLikeGetObject)
{
    CBitmap mono, colour, empty;
    ASSERT_TRUE(mono.CreateBitmap(17, 5, 1, 1, nullptr));
    ASSERT_TRUE(colour.CreateBitmap(17, 5, 1, 32, nullptr));
    BITMAP bm;
    // The return value is the number of bytes described, and 0 stands for failure, as for an empty
    // bitmap or a null pointer below.
    ASSERT_EQ(mono.GetObject(&bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(bm.bmWidthBytes, 4); // 17 bits rounded up to whole 16-bit words
    ASSERT_EQ(colour.GetObject(&bm), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(bm.bmBitsPixel, 32);
    // 17 pixels of 4 bytes each, with no padding needed.
    EXPECT_EQ(bm.bmWidthBytes, 68);
    EXPECT_EQ(empty.GetObject(&bm), 0);
    EXPECT_EQ(mono.GetObject(nullptr), 0);
}

TEST(BitmapTest, ReadsMonochromeBitsInWordAlignedRowsMostSignificantFirst)
{
    // 10 pixels wide: two bytes a row. Row 0: 1000 0000 01xx; row 1: 0111 1111 10xx.
    const uint8_t bits[] = {0x80, 0x40, 0x7F, 0x80};
    CBitmap bmp;
    // Pixel 9 of row 0 is the second bit of the second byte, mask 0x40. Row 1 starts at byte 2,
    // because 10 bits round up to one 16-bit word.
    ASSERT_TRUE(bmp.CreateBitmap(10, 2, 1, 1, bits));
    const int expected[2][10] = {{1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(bmp.GetPixel(x, y), expected[y][x] ? WHITE : BLACK) << x << "," << y;
}

TEST(BitmapTest, KeepsColourPixelsAndRefusesOutOfRangeAccess)
{
    const uint32_t bits[] = {RGB(1, 2, 3), 0xAB000000 | RGB(4, 5, 6), RGB(7, 8, 9), RGB(255, 0, 255)};
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(2, 2, 1, 32, bits));
    EXPECT_EQ(bmp.GetPixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(bmp.GetPixel(1, 0), RGB(4, 5, 6)); // the high byte is not part of a colour
    EXPECT_EQ(bmp.GetPixel(1, 1), RGB(255, 0, 255));
    // Each coordinate is tried just outside both ends, then at the limits of int.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MIN, INT_MAX}})
        EXPECT_EQ(bmp.GetPixel(x, y), CLR_INVALID);
    bmp.SetPixel(2, 0, WHITE); // outside: ignored, and no stray write
    bmp.SetPixel(0, 1, RGB(9, 9, 9));
    EXPECT_EQ(bmp.GetPixel(0, 1), RGB(9, 9, 9));
    // A bitmap that was never created has no valid pixel, not even (0, 0).
    EXPECT_EQ(CBitmap().GetPixel(0, 0), CLR_INVALID);
}

TEST(BitmapTest, MonochromeTakesTheNearerOfBlackAndWhite)
{
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(1, 1, 1, 1, nullptr));
    // The channels count equally: magenta has two of three full and is nearer white, pure red has
    // one and is nearer black. A brightness formula that favours green would turn magenta black.
    const std::pair<COLORREF, COLORREF> cases[] = {
        {WHITE, WHITE},
        {BLACK, BLACK},
        {RGB(200, 200, 200), WHITE},
        {RGB(100, 100, 100), BLACK},
        {RGB(255, 0, 255), WHITE},
        {RGB(255, 0, 0), BLACK},
    };
    for (auto [in, out] : cases) {
        bmp.SetPixel(0, 0, in);
        EXPECT_EQ(bmp.GetPixel(0, 0), out) << std::hex << in;
    }
}

TEST(BitmapTest, CannotBeCreatedTwiceOrDeletedTwice)
{
    const GDI_LIVE_OBJECTS before = GdiLiveObjects();
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(3, 3, 1, 32, nullptr));
    // The refusal must leave the first bitmap in place, which the width still being 3 shows.
    EXPECT_FALSE(bmp.CreateBitmap(5, 5, 1, 32, nullptr));
    EXPECT_EQ(bmp.Width(), 3);
    EXPECT_TRUE(bmp.DeleteObject());
    // The second call finds nothing to delete and must not lower the live count again.
    EXPECT_FALSE(bmp.DeleteObject());
    EXPECT_TRUE(bmp.IsNull());
    EXPECT_EQ(GdiLiveObjects(), before);
    EXPECT_TRUE(bmp.CreateBitmap(5, 5, 1, 1, nullptr)); // reusable once deleted
}

TEST(DCTest, StartsWithAOnePixelMonochromeBitmapAndDefaultAttributes)
{
    CDC dc;
    EXPECT_TRUE(dc.IsNull());
    // Before creation there is not even a default bitmap, so callers have to expect null here.
    EXPECT_EQ(dc.GetCurrentBitmap(), nullptr);
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A context that already exists refuses to be created again.
    EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));
    const CBitmap* pDefault = dc.GetCurrentBitmap();
    ASSERT_NE(pDefault, nullptr);
    EXPECT_EQ(pDefault->Width(), 1);
    EXPECT_EQ(pDefault->Height(), 1);
    EXPECT_EQ(pDefault->BitsPixel(), 1);
    EXPECT_EQ(dc.GetBkColor(), WHITE);
    EXPECT_EQ(dc.GetTextColor(), BLACK);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrg().x, 0);
    EXPECT_EQ(dc.GetViewportOrg().y, 0);
}

TEST(DCTest, CompatibleBitmapTakesTheFormatOfTheSelectedBitmap)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap fromFresh;
    // A fresh context holds its one-pixel monochrome bitmap, so a bitmap made compatible with it
    // is monochrome too. For a colour bitmap, a colour one has to be selected first.
    ASSERT_TRUE(fromFresh.CreateCompatibleBitmap(&dc, 8, 4));
    EXPECT_EQ(fromFresh.BitsPixel(), 1);

    CBitmap colour;
    ASSERT_TRUE(colour.CreateBitmap(2, 2, 1, 32, nullptr));
    dc.SelectObject(&colour);
    CBitmap fromColour;
    ASSERT_TRUE(fromColour.CreateCompatibleBitmap(&dc, 8, 4));
    EXPECT_EQ(fromColour.BitsPixel(), 32);
    EXPECT_EQ(fromColour.Width(), 8);
    EXPECT_EQ(fromColour.Height(), 4);

    CBitmap none;
    // The three refusals have separate causes: no context, a context not yet created, and a zero
    // width.
    EXPECT_FALSE(none.CreateCompatibleBitmap(nullptr, 8, 4));
    CDC notCreated;
    EXPECT_FALSE(none.CreateCompatibleBitmap(&notCreated, 8, 4));
    EXPECT_FALSE(none.CreateCompatibleBitmap(&dc, 0, 4));
}

TEST(DCTest, SelectObjectReturnsTheDisplacedBitmapAndHoldsEachBitmapInOneContextOnly)
{
    CDC dc1, dc2;
    ASSERT_TRUE(dc1.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc2.CreateCompatibleDC(&dc1));
    // Kept so that the context's own bitmap can be selected again at the end.
    CBitmap* pDefault1 = dc1.GetCurrentBitmap();
    CBitmap a, b, empty;
    ASSERT_TRUE(a.CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(b.CreateBitmap(2, 2, 1, 1, nullptr));

    EXPECT_EQ(dc1.SelectObject(&a), pDefault1);
    EXPECT_EQ(dc1.GetCurrentBitmap(), &a);
    EXPECT_EQ(dc1.SelectObject(&a), &a);      // already there
    EXPECT_EQ(dc2.SelectObject(&a), nullptr); // in use by dc1
    // A null return means the selection was refused. The check of the current bitmap after these
    // calls shows that a refusal leaves the old selection alone.
    EXPECT_EQ(dc1.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc1.SelectObject(nullptr), nullptr);
    EXPECT_EQ(dc2.SelectObject(pDefault1), nullptr); // another context's own bitmap
    EXPECT_EQ(dc1.GetCurrentBitmap(), &a);

    EXPECT_EQ(dc1.SelectObject(&b), &a);
    // Selecting b into dc1 released a, so dc2 may take it and hands back its own default bitmap.
    EXPECT_NE(dc2.SelectObject(&a), nullptr); // free again
    EXPECT_EQ(dc1.SelectObject(pDefault1), &b);
}

TEST(DCTest, ASelectedBitmapIsNotDeletedButItsDestructionLeavesTheContextSafe)
{
    const GDI_LIVE_OBJECTS before = GdiLiveObjects();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* pDefault = dc.GetCurrentBitmap();
    {
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateBitmap(4, 4, 1, 32, nullptr));
        dc.SelectObject(&bmp);
        // DeleteObject can refuse while the bitmap is selected, but the destructor at the end of
        // this block cannot, so the context has to be switched back to its own bitmap then.
        EXPECT_FALSE(bmp.DeleteObject());
        EXPECT_FALSE(bmp.IsNull());
    }
    // The context is back on its own bitmap; drawing touches nothing freed.
    EXPECT_EQ(dc.GetCurrentBitmap(), pDefault);
    // The context's own bitmap is one pixel, so this fill and the 4x4 blit onto itself are clipped
    // to that pixel.
    dc.FillSolidRect(0, 0, 10, 10, WHITE);
    EXPECT_TRUE(dc.BitBlt(0, 0, 4, 4, &dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(dc.DeleteDC());
    EXPECT_FALSE(dc.DeleteDC());
    EXPECT_EQ(GdiLiveObjects(), before);
}

TEST(DCTest, ABitmapOutlivesItsContextAndCanBeSelectedElsewhere)
{
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(2, 1, 1, 32, nullptr));
    {
        // The context is destroyed at the end of the block with bmp still selected, and has to
        // release it without destroying it.
        auto pDC = std::make_unique<CDC>();
        ASSERT_TRUE(pDC->CreateCompatibleDC(nullptr));
        pDC->SelectObject(&bmp);
        pDC->SetPixel(1, 0, RGB(1, 2, 3));
    }
    CDC other;
    ASSERT_TRUE(other.CreateCompatibleDC(nullptr));
    // Succeeds only if the destroyed context no longer counts as holding bmp.
    EXPECT_NE(other.SelectObject(&bmp), nullptr);
    // The pixel was written through the first context, so it is stored in the bitmap and survives
    // that context.
    EXPECT_EQ(other.GetPixel(1, 0), RGB(1, 2, 3));
    EXPECT_FALSE(bmp.DeleteObject()); // selected in other
}

TEST(DCTest, LiveCountFollowsContextsAndBitmapsButNotTheContextsOwnBitmaps)
{
    const GDI_LIVE_OBJECTS before = GdiLiveObjects();
    {
        CDC dc1, dc2;
        dc1.CreateCompatibleDC(nullptr);
        dc2.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(3, 3, 1, 1, nullptr);
        // Two contexts add 2, but their default bitmaps add nothing, so only bmp raises the bitmap
        // count.
        EXPECT_EQ(GdiLiveObjects(), (GDI_LIVE_OBJECTS{before.nDCs + 2, before.nBitmaps + 1}));
        dc1.DeleteDC();
        EXPECT_EQ(GdiLiveObjects(), (GDI_LIVE_OBJECTS{before.nDCs + 1, before.nBitmaps + 1}));
    }
    // dc1 was deleted by hand before its destructor ran, and must have been subtracted only once.
    EXPECT_EQ(GdiLiveObjects(), before);
}

TEST(DCTest, MapModeIsTheTextModeOnly)
{
    CDC dc;
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), 0); // not created
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // Returns the previous mode on success, so 0 can mark a failure. The refused mode 2 below
    // leaves the current one unchanged.
    EXPECT_EQ(dc.SetMapMode(MM_TEXT), MM_TEXT);
    EXPECT_EQ(dc.SetMapMode(2), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
}

TEST(DCTest, ColoursReturnThePreviousValue)
{
    CDC dc;
    EXPECT_EQ(dc.SetBkColor(RGB(1, 2, 3)), CLR_INVALID);
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The earlier call failed and left nothing behind: the previous colour is still the default
    // white, not RGB(1, 2, 3).
    EXPECT_EQ(dc.SetBkColor(RGB(1, 2, 3)), WHITE);
    EXPECT_EQ(dc.SetBkColor(RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(dc.SetTextColor(RGB(7, 8, 9)), BLACK);
    EXPECT_EQ(dc.GetTextColor(), RGB(7, 8, 9));
    EXPECT_EQ(dc.GetBkColor(), RGB(4, 5, 6));
}

TEST(DCTest, ViewportOriginMapsLogicalToDevice)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const POINT old = dc.SetViewportOrg(5, -3);
    EXPECT_EQ(old.x, 0);
    EXPECT_EQ(old.y, 0);
    POINT pts[2] = {{0, 0}, {58, 71}};
    // Device to logical subtracts the origin: 58 - 5 = 53 and 71 - (-3) = 74. LPtoDP adds it and
    // gives the starting values back.
    dc.DPtoLP(pts, 2);
    EXPECT_EQ(pts[0].x, -5);
    EXPECT_EQ(pts[0].y, 3);
    EXPECT_EQ(pts[1].x, 53);
    EXPECT_EQ(pts[1].y, 74);
    dc.LPtoDP(pts, 2);
    EXPECT_EQ(pts[1].x, 58);
    EXPECT_EQ(pts[1].y, 71);

    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(10, 10, 1, 32, nullptr));
    dc.SelectObject(&bmp);
    // Logical (0, 4) is device (0 + 5, 4 - 3) = (5, 1). The origin was set before the bitmap was
    // selected, so it has to survive the selection.
    dc.SetPixel(0, 4, RGB(9, 9, 9));
    EXPECT_EQ(bmp.GetPixel(5, 1), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetPixel(0, 4), RGB(9, 9, 9));
}

TEST(DCTest, FillSolidRectFillsTheClippedLogicalRectangleAndKeepsTheBackground)
{
    struct CASE {
        int orgX, orgY, x, y, cx, cy;
        // Right and bottom are exclusive, and four zeros mean that nothing is filled.
        int left, top, right, bottom; // expected device rectangle
    };
    // In the second row the origin (2, 1) moves the corner (1, 2) to (3, 3), and 3x2 pixels end at
    // (6, 5). A negative width fills nothing rather than extending to the left. INT_MAX + INT_MAX
    // overflows an int, so the far edge needs care before clipping.
    const CASE cases[] = {
        {0, 0, 1, 2, 3, 2, 1, 2, 4, 4},
        {2, 1, 1, 2, 3, 2, 3, 3, 6, 5},
        {0, 0, -3, -3, 5, 5, 0, 0, 2, 2},
        {0, 0, 4, 4, 100, 100, 4, 4, 6, 6},
        {0, 0, 6, 0, 5, 5, 0, 0, 0, 0},
        {0, 0, 1, 1, -2, 3, 0, 0, 0, 0},
        {0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 0, 0},
        {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 0, 0},
    };
    for (const CASE& c : cases) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateBitmap(6, 6, 1, 32, nullptr));
        dc.SelectObject(&bmp);
        dc.SetViewportOrg(c.orgX, c.orgY);
        dc.FillSolidRect(c.x, c.y, c.cx, c.cy, RGB(10, 20, 30));
        // Filling must not change the background colour, because BitBlt uses it to convert between
        // monochrome and colour.
        EXPECT_EQ(dc.GetBkColor(), WHITE);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool bIn = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                // Read through the bitmap in device coordinates, so the viewport origin cannot
                // hide a misplaced fill.
                EXPECT_EQ(bmp.GetPixel(x, y), bIn ? RGB(10, 20, 30) : BLACK)
                    << "fill " << c.x << "," << c.y << " " << c.cx << "x" << c.cy << " at " << x << "," << y;
            }
    }
}

TEST(DCTest, FillSolidRectOnMonochromeTakesTheNearerOfBlackAndWhite)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(4, 1, 1, 1, nullptr));
    dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 3, 1, RGB(220, 210, 200));
    // Repaints one pixel inside the white run as black, which shows that a fill writes zeros as
    // well as ones. Pixel 3 lies outside both fills and stays as created.
    dc.FillSolidRect(1, 0, 1, 1, RGB(0, 128, 64));
    EXPECT_EQ(bmp.GetPixel(0, 0), WHITE);
    EXPECT_EQ(bmp.GetPixel(1, 0), BLACK);
    EXPECT_EQ(bmp.GetPixel(2, 0), WHITE);
    EXPECT_EQ(bmp.GetPixel(3, 0), BLACK);
    EXPECT_EQ(bmp.Bits(), nullptr) << "monochrome pixels are not COLORREF values";
}

} // namespace
