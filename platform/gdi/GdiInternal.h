// Helpers shared by the raster layer's own sources: live-object counters and the monochrome colour rule.
#pragma once

#include "GdiDefs.h"

#include <atomic>

extern std::atomic<int> g_nGdiLiveDCs;
extern std::atomic<int> g_nGdiLiveBitmaps;

// A monochrome pixel as stored: the byte 0 (black) or 0xFF (white).
constexpr uint8_t GDI_MONO_ON = 0xFF;
// White, and a 1 bit spread over all colour bits.
constexpr uint32_t GDI_MONO_WHITE = 0x00FFFFFF;

// A colour drawn on a monochrome bitmap becomes the nearer of black and white.
constexpr uint32_t GdiMonoFromColour(COLORREF crColour)
{
    return GetRValue(crColour) + GetGValue(crColour) + GetBValue(crColour) >= 383 ? GDI_MONO_WHITE : 0;
}
