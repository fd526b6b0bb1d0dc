// Sprite drawing: pixel-exact transparent compositing over busy backgrounds, pieces, and no leftover objects.
#include "SpriteBitmap.h"

#include "Hash.h"

#include "Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

// Draws pictures into in-memory targets and compares every target pixel with a copy worked out by
// plain loops. A test fills a TARGET, keeps its pixels, draws, then checks the result against
// Expected. Other tests compare counts of live GDI objects, or replay the log of GDI calls made
// during one drawing. The target is larger than the picture both ways, so a picture can lie wholly
// inside it or hang over an edge.
constexpr int PIC_W = 58;
constexpr int PIC_H = 71;
constexpr int TARGET_W = 120;
constexpr int TARGET_H = 100;

// Noise that never happens to be the key colour, so any magenta found on the target came from a picture.
COLORREF Noise(int x, int y, uint32_t nSeed)
{
    // The mask keeps the 24 colour bits and leaves the top byte of the COLORREF zero, so a pixel
    // read back compares equal. The same point and seed give the same colour on every run.
    const COLORREF c = Hash(static_cast<uint32_t>(x * 7919 + y * 104729) ^ nSeed) & 0x00FFFFFF;
    // Flipping the lowest bit gives a neighbouring colour, which cannot be the key itself.
    return c == PIECE_KEY_COLOUR ? c ^ 1 : c;
}

using PATTERN = std::function<COLORREF(int x, int y)>;

// Gives the picture 32-bit pixels from the pattern. ASSERT_TRUE leaves only this helper when
// creation fails: the failure is recorded, but the calling test runs on.
void MakePicture(CSpriteBitmap& pic, const PATTERN& pattern, int w = PIC_W, int h = PIC_H)
{
    std::vector<uint32_t> bits;
    // Rows go outside and columns inside, because the bitmap takes its pixels row by row from the
    // top.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits.push_back(pattern(x, y));
    ASSERT_TRUE(pic.CreateBitmap(w, h, 1, 32, bits.data()));
}

// A picture like ours in spirit: key all round, busy colours inside, some pixels one step from the key.
COLORREF Mixed(int x, int y)
{
    const int dx = x - PIC_W / 2, dy = y - PIC_H / 2;
    // The first test keeps an ellipse about 18 columns and 21 rows either way from the centre (29,
    // 35). The corner (0, 0) gives 29 * 29 * 4 + 35 * 35 * 3 = 7039, far over 1400, so it is key.
    // The hash also punches key holes inside the ellipse, so the outline alone does not decide
    // what is drawn.
    if (dx * dx * 4 + dy * dy * 3 > 1400 || Hash(static_cast<uint32_t>(x * 31 + y)) % 7 == 0)
        return PIECE_KEY_COLOUR;
    // Two of the five outcomes differ from the key by one step in a single channel. A drawing that
    // matched the key only roughly would lose them.
    switch (Hash(static_cast<uint32_t>(x + y * 131)) % 5) {
    case 0:
        return RGB(255, 0, 254);
    case 1:
        return RGB(254, 0, 255);
    default:
        return Noise(x, y, 0xC0FFEE);
    }
}

// A memory context with its own bitmap selected, filled before the test draws. A test that
// compares live object counts at its end must delete both members itself, since they otherwise
// live until the TARGET goes out of scope.
struct TARGET {
    CDC dc;
    CBitmap bmp;
    explicit TARGET(uint32_t nSeed, bool bChecker = false)
    {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bmp.CreateBitmap(TARGET_W, TARGET_H, 1, 32, nullptr));
        dc.SelectObject(&bmp);
        // The background is set on the bitmap directly, not through the context. The checkerboard
        // has squares of 3 by 3 pixels and ignores the seed: (4, 0) gives 1 + 0, odd, so green;
        // (4, 4) gives 1 + 1, even, so near white.
        for (int y = 0; y < TARGET_H; ++y)
            for (int x = 0; x < TARGET_W; ++x)
                bmp.SetPixel(x, y,
                             bChecker ? (((x / 3 + y / 3) % 2) ? RGB(0, 128, 64) : RGB(250, 250, 250))
                                      : Noise(x, y, nSeed));
    }
    // Returns a copy, so pixels taken before a drawing stay as they were. It reads the bitmap
    // itself, so positions are device ones whatever the viewport origin is.
    std::vector<COLORREF> Pixels() const { return std::vector<COLORREF>(bmp.Bits(), bmp.Bits() + TARGET_W * TARGET_H); }
};

// What the target must show: the picture's non-key pixels at (px, py) device, everything else unchanged.
std::vector<COLORREF> Expected(const std::vector<COLORREF>& before, const CBitmap& pic, int px, int py, COLORREF key)
{
    // Starts from the old pixels, so whatever the loop skips is expected to be unchanged.
    std::vector<COLORREF> out = before;
    for (int y = 0; y < pic.Height(); ++y)
        for (int x = 0; x < pic.Width(); ++x) {
            // Clips by hand. With the picture at (-20, -30), its pixel (20, 30) is the first to
            // land on the target, at (0, 0); with it at (110, 95), only its first 10 columns and 5
            // rows count.
            const int tx = px + x, ty = py + y;
            if (tx < 0 || ty < 0 || tx >= TARGET_W || ty >= TARGET_H || pic.GetPixel(x, y) == key)
                continue;
            out[static_cast<size_t>(ty * TARGET_W + tx)] = pic.GetPixel(x, y);
        }
    return out;
}

size_t CountColour(const std::vector<COLORREF>& pixels, COLORREF c)
{
    return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), c));
}

void ExpectSamePixels(const std::vector<COLORREF>& got, const std::vector<COLORREF>& expected, const char* pszWhat)
{
    // The sizes must agree before the loop, which indexes both vectors by the length of the first.
    ASSERT_EQ(got.size(), expected.size());
    int nWrong = 0;
    // Stops after five differences, so a picture drawn one pixel off does not fill the log with
    // thousands of lines.
    for (size_t i = 0; i < got.size() && nWrong < 5; ++i)
        if (got[i] != expected[i]) {
            ++nWrong;
            // The index is turned back into a position: 245 is column 5 of row 2. The position is
            // written before std::hex, so it stays decimal while the colours are hexadecimal.
            ADD_FAILURE() << pszWhat << ": pixel " << i % TARGET_W << "," << i / TARGET_W << " is " << std::hex
                          << got[i] << ", expected " << expected[i];
        }
}

TEST(DrawTransparentTest, KeyPixelsLeaveTheTargetAndAllOthersAreCopiedWherever)
{
    struct CASE {
        const char* pszName;
        PATTERN pattern;
        CPoint pt;
    };
    const PATTERN opaque = [](int x, int y) { return Noise(x, y, 77); };
    const PATTERN allKey = [](int, int) { return PIECE_KEY_COLOUR; };
    // The two cases entirely off the target lie exactly against its edge. At x = 120 the first
    // column is one past the last target column 119; at x = -58 the last column lands on -1. A
    // clip that is wrong by one pixel shows here.
    const CASE cases[] = {
        {"mixed inside", Mixed, {10, 7}},
        {"mixed at origin", Mixed, {0, 0}},
        {"mixed off the top left", Mixed, {-20, -30}},
        {"mixed off the bottom right", Mixed, {TARGET_W - 10, TARGET_H - 5}},
        {"mixed entirely off to the right", Mixed, {TARGET_W, 0}},
        {"mixed entirely off to the left", Mixed, {-PIC_W, 10}},
        {"no key pixel: an opaque rectangle", opaque, {31, 12}},
        {"no key pixel, partly outside", opaque, {-5, TARGET_H - 30}},
        {"all key: nothing changes", allKey, {20, 20}},
    };
    for (const CASE& c : cases) {
        CSpriteBitmap pic;
        MakePicture(pic, c.pattern);
        // A new target for each case, so nothing drawn by an earlier case is in the background.
        TARGET target(0xBADF00D);
        const std::vector<COLORREF> before = target.Pixels();
        pic.DrawTransparent(&target.dc, c.pt, PIECE_KEY_COLOUR);
        const std::vector<COLORREF> after = target.Pixels();
        ExpectSamePixels(after, Expected(before, pic, c.pt.x, c.pt.y, PIECE_KEY_COLOUR), c.pszName);
        EXPECT_EQ(CountColour(after, PIECE_KEY_COLOUR), 0u) << c.pszName;
        // The drawing may not leave another bitmap in the caller's context.
        EXPECT_EQ(target.dc.GetCurrentBitmap(), &target.bmp) << c.pszName;
    }
}

TEST(DrawTransparentTest, TheKeyIsTheColourPassedIn)
{
    CSpriteBitmap pic;
    MakePicture(pic, Mixed);
    // Mixed uses this colour for some inner pixels. They must now leave the target alone, while
    // the surround in PIECE_KEY_COLOUR is copied like any other colour.
    const COLORREF key = RGB(255, 0, 254);
    TARGET target(42);
    const std::vector<COLORREF> before = target.Pixels();
    pic.DrawTransparent(&target.dc, CPoint{3, 4}, key);
    ExpectSamePixels(target.Pixels(), Expected(before, pic, 3, 4, key), "other key");
    EXPECT_GT(CountColour(target.Pixels(), PIECE_KEY_COLOUR), 0u) << "magenta is an ordinary colour now";
}

TEST(DrawTransparentTest, DrawsAtTheLogicalPointOfAShiftedViewport)
{
    CSpriteBitmap pic;
    MakePicture(pic, Mixed);
    TARGET target(9);
    // The origin is added to the logical point: (10, 20) becomes (10 + 15, 20 - 6) = (25, 14), the
    // device position handed to Expected.
    target.dc.SetViewportOrg(15, -6);
    const std::vector<COLORREF> before = target.Pixels();
    pic.DrawTransparent(&target.dc, CPoint{10, 20}, PIECE_KEY_COLOUR);
    ExpectSamePixels(target.Pixels(), Expected(before, pic, 25, 14, PIECE_KEY_COLOUR), "shifted viewport");
}

TEST(DrawTransparentTest, APictureThatDidNotLoadHasNoSizeAndDrawsNothing)
{
    // Counted before the picture and the target exist, so the comparison at the end covers them as
    // well.
    const GDI_LIVE_OBJECTS start = GdiLiveObjects();
    CSpriteBitmap pic;
    EXPECT_FALSE(pic.LoadBitmap(12345));
    EXPECT_EQ(pic.GetSize(), (CSize{0, 0}));
    TARGET target(5);
    const std::vector<COLORREF> before = target.Pixels();
    pic.DrawTransparent(&target.dc, CPoint{0, 0}, PIECE_KEY_COLOUR);
    // A null context must be accepted too, at least for a picture without pixels.
    pic.DrawTransparent(nullptr, CPoint{0, 0}, PIECE_KEY_COLOUR);
    EXPECT_EQ(target.Pixels(), before);
    // The context goes first because it still holds the bitmap. Both must be gone before the
    // count, or the target itself would look like a leftover.
    target.dc.DeleteDC();
    target.bmp.DeleteObject();
    EXPECT_EQ(GdiLiveObjects(), start);
}

// Two pictures with the same outline and different colours inside, as the real pair has.
class DrawPieceTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture. Mixed decides only which pixels are key; the figure
    // then gets one flat colour per picture, so drawing the wrong picture changes every pixel
    // inside the outline.
    void SetUp() override
    {
        MakePicture(m_normal, [](int x, int y) {
            return Mixed(x, y) == PIECE_KEY_COLOUR ? PIECE_KEY_COLOUR : RGB(200, 200, 210);
        });
        MakePicture(m_selected, [](int x, int y) {
            return Mixed(x, y) == PIECE_KEY_COLOUR ? PIECE_KEY_COLOUR : RGB(250, 160, 20);
        });
    }
    CSpriteBitmap m_normal;
    CSpriteBitmap m_selected;
};

TEST_F(DrawPieceTest, DrawsThePictureThatStateAndMarkCallFor)
{
    struct CASE {
        int32_t nState, bMark;
        const CSpriteBitmap* pExpected; // null: nothing drawn
    };
    const CASE cases[] = {
        {PIECE_PRESENT, 0, &m_normal},
        {PIECE_PRESENT, 1, &m_selected},
        {PIECE_REMOVED, 0, nullptr},
        {PIECE_REMOVED, 1, nullptr},
    };
    // The mark matters only for a piece that is present: a removed piece must leave the target as
    // it was, marked or not.
    for (const CASE& c : cases) {
        CPiece piece;
        piece.Init(1, &m_normal, 13, 9, c.nState, &m_selected, c.bMark);
        TARGET target(7, true);
        const std::vector<COLORREF> before = target.Pixels();
        DrawPiece(&target.dc, piece);
        const std::vector<COLORREF> expected =
            c.pExpected ? Expected(before, *c.pExpected, 13, 9, PIECE_KEY_COLOUR) : before;
        ExpectSamePixels(target.Pixels(), expected, c.pExpected == &m_selected ? "selected" : "normal or none");
    }
}

TEST_F(DrawPieceTest, ManyDrawsLeaveNoObjectBehindAndThePicturesStillWork)
{
    // SetUp has already made the two pictures, so they are part of this count.
    const GDI_LIVE_OBJECTS start = GdiLiveObjects();
    TARGET target(3);
    CPiece piece;
    piece.Init(2, &m_normal, 0, 0, PIECE_PRESENT, &m_selected, 0);
    for (int i = 0; i < 300; ++i) {
        // x runs from -10 to 59 and y from -5 to 34, so the piece crosses the left, top and bottom
        // edges as well as lying inside. The mark changes on each round, so both pictures are
        // used.
        piece.SetPosition(i % 70 - 10, i % 40 - 5);
        piece.SetSelected(i % 2);
        DrawPiece(&target.dc, piece);
    }
    // The one extra context and the one extra bitmap are the target's own; anything above that was
    // left by the 300 drawings.
    EXPECT_EQ(GdiLiveObjects().nDCs, start.nDCs + 1);
    EXPECT_EQ(GdiLiveObjects().nBitmaps, start.nBitmaps + 1);

    // Still selectable elsewhere, and still drawn the same way.
    for (CSpriteBitmap* pPic : {&m_normal, &m_selected}) {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        // A bitmap can be selected into one context at a time, and a failed selection returns
        // null. A picture still held by a context from an earlier drawing would show up here.
        CBitmap* pOld = dc.SelectObject(pPic);
        EXPECT_NE(pOld, nullptr);
        // Put back before the context ends with this block, so the picture is free again for the
        // drawing below.
        dc.SelectObject(pOld);
    }
    TARGET fresh(8, true);
    const std::vector<COLORREF> before = fresh.Pixels();
    piece.SetPosition(20, 10);
    piece.SetSelected(1);
    DrawPiece(&fresh.dc, piece);
    ExpectSamePixels(fresh.Pixels(), Expected(before, m_selected, 20, 10, PIECE_KEY_COLOUR), "after many draws");

    target.dc.DeleteDC();
    target.bmp.DeleteObject();
    fresh.dc.DeleteDC();
    fresh.bmp.DeleteObject();
    EXPECT_EQ(GdiLiveObjects(), start);
}

// The drawing's own contexts and bitmaps are temporary: every displaced bitmap is selected back
// before anything is deleted, no bitmap is deleted while a context holds it, no context while it
// holds another than its own, all of them are gone afterwards, and the target is written once.
TEST_F(DrawPieceTest, PutsEveryBitmapBackBeforeDeletingAndWritesTheTargetOncePerDrawnPiece)
{
    struct CASE {
        int32_t nState, bMark, x, y;
    };
    const CASE cases[] = {
        {PIECE_PRESENT, 0, 13, 9},  {PIECE_PRESENT, 1, 40, 20}, {PIECE_PRESENT, 0, -20, -30},
        {PIECE_PRESENT, 1, 90, 60}, {PIECE_REMOVED, 0, 13, 9},  {PIECE_REMOVED, 1, 13, 9},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nState << " mark " << c.bMark << " at " << c.x << "," << c.y);
        TARGET target(5);
        CPiece piece;
        piece.Init(0, &m_normal, c.x, c.y, c.nState, &m_selected, c.bMark);

        // The log starts after the target and the piece are set up, so it holds only what
        // DrawPiece does.
        GdiStartEventLog();
        DrawPiece(&target.dc, piece);
        const std::vector<GDI_EVENT> events = GdiStopEventLog();

        // Filled by the creation events and emptied by the deletions, so what remains after the
        // replay was never deleted.
        std::set<const void*> dcs, bitmaps;     // created during the drawing
        std::map<const void*, const void*> own; // a context's own bitmap: what its first selection displaced
        // What each context holds at this point of the replay; a later selection overwrites it.
        std::map<const void*, const void*> held;
        bool bDeleting = false;
        int nTargetWrites = 0;
        for (size_t i = 0; i < events.size(); ++i) {
            const GDI_EVENT& e = events[i];
            SCOPED_TRACE(i);
            switch (e.nKind) {
            case GDI_CREATE_DC:
                dcs.insert(e.pObject);
                break;
            case GDI_CREATE_BITMAP:
                bitmaps.insert(e.pObject);
                break;
            case GDI_SELECT:
                // Stricter than putting each bitmap back before its own context goes: the drawing
                // must finish all its selections before it deletes anything.
                EXPECT_FALSE(bDeleting) << "a selection after the first deletion";
                EXPECT_NE(e.pObject, &target.dc) << "the target's bitmap is never displaced";
                // emplace keeps the first entry. If a context starts with A, selects B and then A
                // again, own stays A while held goes from B to A.
                own.emplace(e.pObject, e.pOld);
                held[e.pObject] = e.pBitmap;
                break;
            case GDI_DELETE_BITMAP:
                bDeleting = true;
                // erase returns 0 for a bitmap that was not created in this log or is already
                // gone, so deleting one of the shared pictures, or one bitmap twice, fails.
                EXPECT_EQ(1u, bitmaps.erase(e.pObject)) << "only its own temporary bitmaps are deleted";
                // A displaced bitmap must be back in every context before the temporary one is
                // deleted; any context still holding it fails here.
                for (const auto& [pDC, pBitmap] : held)
                    EXPECT_NE(pBitmap, e.pObject) << "deleted while still selected";
                break;
            case GDI_DELETE_DC:
                bDeleting = true;
                EXPECT_EQ(1u, dcs.erase(e.pObject)) << "only its own temporary contexts are deleted";
                // A context that never had a selection has no entry and nothing to compare.
                // Without this test, own[...] would add an empty entry and spoil the size check
                // below.
                if (own.count(e.pObject) != 0) {
                    EXPECT_EQ(own[e.pObject], e.pBitmap) << "deleted holding another bitmap than its own";
                }
                // A deleted context no longer holds anything, so bitmaps deleted after it are not
                // checked against it.
                held.erase(e.pObject);
                break;
            case GDI_WRITE:
                // Writes to the temporary contexts are free; only the target may not be written in
                // several steps, where a half-drawn piece could be seen.
                if (e.pObject == &target.dc)
                    ++nTargetWrites;
                break;
            }
        }
        EXPECT_TRUE(dcs.empty()) << dcs.size() << " context(s) left";
        EXPECT_TRUE(bitmaps.empty()) << bitmaps.size() << " bitmap(s) left";
        EXPECT_EQ(c.nState == PIECE_PRESENT ? 1 : 0, nTargetWrites);
        if (c.nState == PIECE_PRESENT) {
            // Entries in own outlive the deletion of their context, so its size is the number of
            // contexts that had a bitmap selected.
            EXPECT_GE(own.size(), 4u) << "image, mask, sprite and composition contexts";
        }
        EXPECT_EQ(&target.bmp, target.dc.GetCurrentBitmap());
    }
}

TEST(SpritePicturesTest, TheRealPicturesLoadAndCompositeOverABusyBoard)
{
    CSpriteBitmap normal, selected;
    ASSERT_TRUE(normal.LoadBitmap(IDB_PIECE));
    ASSERT_TRUE(selected.LoadBitmap(IDB_PIECE_SELECTED));
    EXPECT_EQ(normal.GetSize(), (CSize{58, 71}));
    EXPECT_EQ(selected.GetSize(), (CSize{58, 71}));
    for (const CSpriteBitmap* pPic : {&normal, &selected}) {
        TARGET target(11, true);
        const std::vector<COLORREF> before = target.Pixels();
        // From (30, 20) the picture reaches (87, 90), so all of it lies inside the target and
        // nothing is clipped.
        pPic->DrawTransparent(&target.dc, CPoint{30, 20}, PIECE_KEY_COLOUR);
        const std::vector<COLORREF> after = target.Pixels();
        ExpectSamePixels(after, Expected(before, *pPic, 30, 20, PIECE_KEY_COLOUR), "real picture");
        EXPECT_EQ(CountColour(after, PIECE_KEY_COLOUR), 0u);
        // Guards against a picture that is all key, which would pass both checks above without
        // drawing anything.
        EXPECT_NE(after, before);
    }
}

} // namespace
