// Sprite drawing speed: DrawTransparent and a full board against a one-pass masked copy of the same pictures.
#include "SpriteBitmap.h"
#include "GdiQt.h"

#include "Resource.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// The pictures have to fit in here, since the baseline copy does not clip. The lowest piece starts
// at y = 312, which leaves 80 rows, and the rightmost at x = 368, which leaves 112 columns.
constexpr int BOARD_W = 480;
constexpr int BOARD_H = 392;
constexpr COLORREF BOARD_GREEN = RGB(0, 128, 64);
// Each benchmark runs several times and the summary takes the fastest CPU time of each: the machine is
// shared, and the fastest run is the one least disturbed by others.
constexpr int REPETITIONS = 5;
// In seconds and for each repetition, so a benchmark is measured for about one second in all.
constexpr double MIN_TIME = 0.2;

// Where the twelve pieces stand: three columns of 3, 4 and 5, one selected in each.
struct PLACE {
    int x, y;
    bool bSelected;
};
// Column s holds s + 3 pieces, 76 pixels apart from y = 8, with odd slots shifted 8 to the right.
// Slot 3 of the last column, for example, stands at x = 368, y = 236 and is not selected.
std::vector<PLACE> BoardPlaces()
{
    std::vector<PLACE> places;
    const int columns[3] = {60, 210, 360};
    for (int s = 0; s < 3; ++s)
        for (int slot = 0; slot < s + 3; ++slot)
            places.push_back(PLACE{columns[s] + (slot % 2) * 8, 8 + slot * 76, slot == 0});
    return places;
}

struct PICTURES {
    CSpriteBitmap normal;
    CSpriteBitmap selected;
    PICTURES()
    {
        // Set before the two LoadBitmap calls. A failed load is only reported on stderr; the run
        // goes on.
        SetPictureLoader(LoadBitmapResource);
        if (!normal.LoadBitmap(IDB_PIECE) || !selected.LoadBitmap(IDB_PIECE_SELECTED))
            std::fprintf(stderr, "sprite_bench: the piece pictures did not load\n");
    }
};
// The pictures are loaded at the first call and then shared by all benchmarks. They live until the
// program ends, so the pieces in BM_FullBoard can keep pointers to them.
PICTURES& Pictures()
{
    static PICTURES pictures;
    return pictures;
}

struct BOARD {
    CDC dc;
    CBitmap bmp;
    BOARD()
    {
        dc.CreateCompatibleDC(nullptr);
        bmp.CreateBitmap(BOARD_W, BOARD_H, 1, 32, nullptr);
        // Drawing goes into the selected bitmap, so this has to come before the fill. The
        // benchmarks later read the result through bmp.Bits().
        dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, BOARD_W, BOARD_H, BOARD_GREEN);
    }
};

// The baseline's loop, built for the same instruction sets as the raster layer's loops, so that the
// ratio compares the work done and not the vector width.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
void MaskedCopyRows(uint32_t* pDst, size_t nDstStride, const uint32_t* pSrc, const uint32_t* pMask, int nWidth,
                    int nHeight)
{
    // nDstStride counts pixels, not bytes, while picture and mask are packed with nWidth pixels to
    // a row. __restrict promises the compiler that the three buffers do not overlap, and callers
    // have to keep to that.
    for (int row = 0; row < nHeight; ++row) {
        uint32_t* __restrict pD = pDst + nDstStride * static_cast<size_t>(row);
        const uint32_t* __restrict pS = pSrc + static_cast<size_t>(row) * static_cast<size_t>(nWidth);
        const uint32_t* __restrict pM = pMask + static_cast<size_t>(row) * static_cast<size_t>(nWidth);
        // Works without a branch: a mask of all ones takes the picture's pixel, a mask of 0 keeps
        // the one already in the target.
        for (int i = 0; i < nWidth; ++i)
            pD[i] = (pS[i] & pM[i]) | (pD[i] & ~pM[i]);
    }
}

// The baseline: each picture with its mask worked out once, copied in one pass per pixel.
struct MASKED_PICTURE {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> mask; // all ones where the picture shows
    explicit MASKED_PICTURE(const CBitmap& bmp) : nWidth(bmp.Width()), nHeight(bmp.Height())
    {
        // Reads the bitmap as nWidth * nHeight 32-bit pixels without padding between rows.
        pixels.assign(bmp.Bits(), bmp.Bits() + static_cast<size_t>(nWidth) * static_cast<size_t>(nHeight));
        // The whole 32-bit value is compared, so a pixel counts as transparent only when its top
        // byte equals the key's as well.
        for (uint32_t c : pixels)
            mask.push_back(c == PIECE_KEY_COLOUR ? 0u : ~0u);
    }
    // The target must be BOARD_W pixels wide and hold the whole picture, as nothing is clipped.
    // The start is y * 480 + x, so (100, 100) begins at pixel 48100.
    void CopyTo(std::vector<uint32_t>& target, int x, int y) const
    {
        MaskedCopyRows(target.data() + static_cast<size_t>(y) * BOARD_W + static_cast<size_t>(x), BOARD_W,
                       pixels.data(), mask.data(), nWidth, nHeight);
    }
};

void BM_DrawTransparent(benchmark::State& state)
{
    BOARD board;
    for (auto _ : state) {
        Pictures().normal.DrawTransparent(&board.dc, CPoint{100, 100}, PIECE_KEY_COLOUR);
        // This and ClobberMemory make the compiler treat the pixels as used, so it cannot drop the
        // drawing as work without effect.
        benchmark::DoNotOptimize(board.bmp.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawTransparent)->Repetitions(REPETITIONS)->MinTime(MIN_TIME);

void BM_MaskedCopyBaseline(benchmark::State& state)
{
    // Built outside the timed loop: the baseline pays for the copy alone, not for working out the
    // mask.
    const MASKED_PICTURE picture(Pictures().normal);
    std::vector<uint32_t> target(static_cast<size_t>(BOARD_W) * BOARD_H, BOARD_GREEN);
    for (auto _ : state) {
        picture.CopyTo(target, 100, 100);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MaskedCopyBaseline)->Repetitions(REPETITIONS)->MinTime(MIN_TIME);

void BM_FullBoard(benchmark::State& state)
{
    BOARD board;
    // The list is prepared before timing starts, so the loop measures only the twelve DrawPiece
    // calls. The board is not cleared between rounds.
    std::vector<CPiece> pieces;
    for (const PLACE& place : BoardPlaces()) {
        CPiece piece;
        piece.Init(0, &Pictures().normal, place.x, place.y, PIECE_PRESENT, &Pictures().selected, place.bSelected);
        pieces.push_back(piece);
    }
    for (auto _ : state) {
        for (const CPiece& piece : pieces)
            DrawPiece(&board.dc, piece);
        benchmark::DoNotOptimize(board.bmp.Bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullBoard)->Repetitions(REPETITIONS)->MinTime(MIN_TIME);

void BM_FullBoardBaseline(benchmark::State& state)
{
    const MASKED_PICTURE normal(Pictures().normal);
    const MASKED_PICTURE selected(Pictures().selected);
    const std::vector<PLACE> places = BoardPlaces();
    std::vector<uint32_t> target(static_cast<size_t>(BOARD_W) * BOARD_H, BOARD_GREEN);
    for (auto _ : state) {
        // Same places and same choice of picture as in BM_FullBoard: three selected and nine
        // normal copies per round.
        for (const PLACE& place : places)
            (place.bSelected ? selected : normal).CopyTo(target, place.x, place.y);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullBoardBaseline)->Repetitions(REPETITIONS)->MinTime(MIN_TIME);

// Prints as usual and keeps each benchmark's fastest CPU time per iteration for the summary.
class CSummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and median; only
            // real runs may compete for the fastest time. The test on iterations keeps the
            // division below valid.
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            // The accumulated time covers all iterations of the run: 0.2 s over 100000 iterations
            // is 2 us each.
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            // The bare function name, without the suffixes for repetitions and minimum time.
            // PrintSummary looks the times up by these names, so renaming a benchmark means
            // changing its string there too.
            const std::string name = run.run_name.function_name;
            const auto it = m_seconds.find(name);
            if (it == m_seconds.end() || seconds < it->second)
                m_seconds[name] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintSummary() const
    {
        const auto at = [this](const char* pszName) {
            const auto it = m_seconds.find(pszName);
            return it == m_seconds.end() ? 0.0 : it->second;
        };
        const double one = at("BM_DrawTransparent"), oneBase = at("BM_MaskedCopyBaseline");
        const double board = at("BM_FullBoard"), boardBase = at("BM_FullBoardBaseline");
        // A baseline is missing when a filter on the command line left it out; there is then
        // nothing to divide by and no summary.
        if (oneBase <= 0 || boardBase <= 0)
            return;
        std::printf("\nOne DrawTransparent: %.2f us, %.1f x the masked copy (%.2f us)\n", one * 1e6, one / oneBase,
                    oneBase * 1e6);
        // Both conditions must hold: 400 us against a baseline of 100 us is 4.0 x and met, 900 us
        // against 100 us is 9.0 x and not met, although it is under 1000 us.
        std::printf("Full board of 12:    %.1f us, %.1f x the masked copy (%.1f us); goal: within 8 x and under "
                    "1000 us: %s\n",
                    board * 1e6, board / boardBase, boardBase * 1e6,
                    board / boardBase <= 8 && board < 1e-3 ? "met" : "NOT met");
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so whatever is left over is unknown and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Needs the times gathered during the run, so it comes after it. The goal is only printed and
    // does not change the exit status.
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
