// The main window's status bar, measured alike by every desktop front end.
#include "FrameMetrics.h"

#include <algorithm>

std::array<int32_t, 4> StatusPaneEdges(int32_t nBarWidth, const std::array<int32_t, 3>& nTextWidths)
{
    std::array<int32_t, 4> nEdges{};
    int32_t nRight = nBarWidth - STATUS_BAR_RIGHT_MARGIN;
    for (size_t i = nTextWidths.size(); i > 0; --i) {
        nEdges[i] = std::max<int32_t>(0, nRight);
        nRight -= nTextWidths[i - 1] + INDICATOR_PANE_PADDING;
    }
    nEdges[0] = std::max<int32_t>(0, nRight);
    return nEdges;
}
