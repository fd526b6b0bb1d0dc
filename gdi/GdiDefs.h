// Colours, raster operations, map modes and records of our small raster layer (plain C++, no Qt).
// On Windows the system's GDI draws: its own definitions are taken, which have the same values.
#pragma once

#include <cstdint>
#include <vector>

#ifdef _WIN32
#include "WinSystem.h"

static_assert(RGB(1, 2, 3) == 0x00030201 && CLR_INVALID == 0xFFFFFFFF && MM_TEXT == 1);
static_assert(SRCCOPY == 0x00CC0020 && SRCPAINT == 0x00EE0086 && SRCAND == 0x008800C6 && SRCINVERT == 0x00660046);
static_assert(SRCERASE == 0x00440328 && NOTSRCCOPY == 0x00330008 && NOTSRCERASE == 0x001100A6);
static_assert(MERGECOPY == 0x00C000CA && MERGEPAINT == 0x00BB0226 && PATCOPY == 0x00F00021);
static_assert(PATPAINT == 0x00FB0A09 && PATINVERT == 0x005A0049 && DSTINVERT == 0x00550009);
static_assert(BLACKNESS == 0x00000042 && WHITENESS == 0x00FF0062);
#else

// A colour as 0x00BBGGRR: red in the low byte, the high byte always zero.
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF cr)
{
    return static_cast<uint8_t>(cr & 0xFF);
}
constexpr uint8_t GetGValue(COLORREF cr)
{
    return static_cast<uint8_t>((cr >> 8) & 0xFF);
}
constexpr uint8_t GetBValue(COLORREF cr)
{
    return static_cast<uint8_t>((cr >> 16) & 0xFF);
}

// Returned where a colour cannot be given (no bitmap, outside it, no context).
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Ternary raster operations. Bits 16 to 23 are the truth table that BitBlt evaluates:
// bit (4*P + 2*S + D) is the result for pattern bit P, source bit S and destination bit D.
constexpr uint32_t SRCCOPY = 0x00CC0020;     // S
constexpr uint32_t SRCPAINT = 0x00EE0086;    // S | D
constexpr uint32_t SRCAND = 0x008800C6;      // S & D
constexpr uint32_t SRCINVERT = 0x00660046;   // S ^ D
constexpr uint32_t SRCERASE = 0x00440328;    // S & ~D
constexpr uint32_t NOTSRCCOPY = 0x00330008;  // ~S
constexpr uint32_t NOTSRCERASE = 0x001100A6; // ~(S | D)
constexpr uint32_t MERGECOPY = 0x00C000CA;   // P & S
constexpr uint32_t MERGEPAINT = 0x00BB0226;  // ~S | D
constexpr uint32_t PATCOPY = 0x00F00021;     // P
constexpr uint32_t PATPAINT = 0x00FB0A09;    // P | ~S | D
constexpr uint32_t PATINVERT = 0x005A0049;   // P ^ D
constexpr uint32_t DSTINVERT = 0x00550009;   // ~D
constexpr uint32_t BLACKNESS = 0x00000042;   // 0
constexpr uint32_t WHITENESS = 0x00FF0062;   // 1

// Map modes: only the text mode exists here, one logical unit per device pixel, y downwards.
constexpr int MM_TEXT = 1;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

// A bitmap's description as GetObject fills it.
struct BITMAP {
    int32_t bmType = 0;
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0; // bytes per row of the bitmap's own layout (rows of 1-bit bitmaps are word-aligned)
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
    void* bmBits = nullptr;
};
#endif

// Contexts and bitmaps alive right now (created and not yet deleted), so a test can prove none is left behind.
struct GDI_LIVE_OBJECTS {
    int nDCs = 0;
    int nBitmaps = 0;
    friend bool operator==(const GDI_LIVE_OBJECTS&, const GDI_LIVE_OBJECTS&) = default;
};

GDI_LIVE_OBJECTS GdiLiveObjects();

#ifndef _WIN32
// What a context or a bitmap went through, in order, so a test can check how drawing code uses
// them: which bitmap was selected where, when each was deleted, and which contexts were drawn on.
enum GDI_EVENT_KIND {
    GDI_CREATE_DC,     // pObject: the context
    GDI_DELETE_DC,     // pObject: the context; pBitmap: the bitmap it still held, its own or another
    GDI_CREATE_BITMAP, // pObject: the bitmap (a context's own 1x1 bitmap is not reported)
    GDI_DELETE_BITMAP, // pObject: the bitmap
    GDI_SELECT,        // pObject: the context; pBitmap: the bitmap selected; pOld: the one displaced
    GDI_WRITE,         // pObject: the context whose bitmap was drawn on (fill, pixel or BitBlt)
};
struct GDI_EVENT {
    GDI_EVENT_KIND nKind = GDI_WRITE;
    const void* pObject = nullptr;
    const void* pBitmap = nullptr;
    const void* pOld = nullptr;
    friend bool operator==(const GDI_EVENT&, const GDI_EVENT&) = default;
};

// Starts recording with an empty log; GdiStopEventLog ends it and hands the events over.
void GdiStartEventLog();
std::vector<GDI_EVENT> GdiStopEventLog();
#endif
