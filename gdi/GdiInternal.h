// Helpers shared by the raster layer's own sources: live-object counters and the monochrome colour rule.
#pragma once

#include "GdiDefs.h"

#include <atomic>

extern std::atomic<int> g_nGdiLiveDCs;
extern std::atomic<int> g_nGdiLiveBitmaps;

// Adds an event to the log while one is being recorded; costs a test of one pointer otherwise.
void GdiLogEvent(GDI_EVENT_KIND nKind, const void* pObject, const void* pBitmap = nullptr, const void* pOld = nullptr);

// A monochrome pixel as stored: the byte 0 (black) or 0xFF (white).
constexpr uint8_t GDI_MONO_ON = 0xFF;
// White, and a 1 bit spread over all colour bits.
constexpr uint32_t GDI_MONO_WHITE = 0x00FFFFFF;

// A colour drawn on a monochrome bitmap becomes the nearer of black and white.
constexpr uint32_t GdiMonoFromColour(COLORREF crColour)
{
    return GetRValue(crColour) + GetGValue(crColour) + GetBValue(crColour) >= 383 ? GDI_MONO_WHITE : 0;
}
