// The main window's metrics, alike in every desktop front end: its size as it is created (before it
// shrinks to the board form) and its place, and the status bar, whose message pane takes what the three
// indicator panes (CAP, NUM, SCRL) leave of the bar's width.
#pragma once

#include <array>
#include <cstdint>

// The main window as it is created, centred on a screen of the given size (its top-left corner).
constexpr int32_t FRAME_WIDTH = 570;
constexpr int32_t FRAME_HEIGHT = 480;
constexpr std::array<int32_t, 2> FrameOrigin(int32_t nScreenWidth, int32_t nScreenHeight)
{
    return {nScreenWidth / 2 - FRAME_WIDTH / 2, nScreenHeight / 2 - FRAME_HEIGHT / 2};
}

// An indicator pane is as wide as its text in the bar's font plus this: its sunken border and some air.
constexpr int32_t INDICATOR_PANE_PADDING = 8;
// Space right of the last indicator pane, as much as the status bar leaves left of its first pane.
constexpr int32_t STATUS_BAR_RIGHT_MARGIN = 2;

// The right edges of the four panes (message, CAP, NUM, SCRL) of a status bar nBarWidth pixels wide whose
// indicators' texts are nTextWidths pixels wide: the last ends STATUS_BAR_RIGHT_MARGIN short of the bar's
// right edge, and no pane has a negative width. Asked again whenever the bar's width changes.
std::array<int32_t, 4> StatusPaneEdges(int32_t nBarWidth, const std::array<int32_t, 3>& nTextWidths);
