// Writes the board's size and colour as the page's style sheet needs them before any script runs: the
// board layer's own constants, as CSS custom properties. Run by the build under node; the page's script
// takes the same size from the module itself (pommlet_resources).
#include "BoardView.h"

#include <cstdio>

int main()
{
    std::printf(":root{--board-width:%d;--board-height:%d;--board-background:rgb(%d,%d,%d)}\n", BOARD_WIDTH,
                BOARD_HEIGHT, GetRValue(BOARD_BACKGROUND), GetGValue(BOARD_BACKGROUND), GetBValue(BOARD_BACKGROUND));
    return 0;
}
