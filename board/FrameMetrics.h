// The main window's status bar, measured alike by every desktop front end: the message pane takes what the
// three indicator panes (CAP, NUM, SCRL) leave of the bar's width.
#pragma once

#include <array>
#include <cstdint>

// An indicator pane is as wide as its text in the bar's font plus this: its sunken border and some air.
constexpr int32_t INDICATOR_PANE_PADDING = 8;
// Space right of the last indicator pane, as much as the status bar leaves left of its first pane.
constexpr int32_t STATUS_BAR_RIGHT_MARGIN = 2;

// The right edges of the four panes (message, CAP, NUM, SCRL) of a status bar nBarWidth pixels wide whose
// indicators' texts are nTextWidths pixels wide: the last ends STATUS_BAR_RIGHT_MARGIN short of the bar's
// right edge, and no pane has a negative width. Asked again whenever the bar's width changes.
std::array<int32_t, 4> StatusPaneEdges(int32_t nBarWidth, const std::array<int32_t, 3>& nTextWidths);
