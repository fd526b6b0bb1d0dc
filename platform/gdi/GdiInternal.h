// Helpers shared by the raster layer's own sources: live-object counters and the monochrome colour rule.
#pragma once

#include "GdiDefs.h"

#include <atomic>

extern std::atomic<int> g_nGdiLiveDCs;
extern std::atomic<int> g_nGdiLiveBitmaps;

// A monochrome pixel as stored: 0 (black) or all colour bits set (white).
constexpr uint32_t GDI_MONO_WHITE = 0x00FFFFFF;

// A colour drawn on a monochrome bitmap becomes the nearer of black and white.
constexpr uint32_t GdiMonoFromColour(COLORREF crColour)
{
    return GetRValue(crColour) + GetGValue(crColour) + GetBValue(crColour) >= 383 ? GDI_MONO_WHITE : 0;
}
