// The program's dialog templates (board form, Option, Results, How to play) as plain data in dialog units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Window and control style bits, with the numeric values the templates were laid out with.
// They are our own names; qt/ui turns them into Qt widget settings. On Windows they are the
// system's own macros, which must have the same values.
#ifdef _WIN32
#include "WinSystem.h"
static_assert(WS_POPUP == 0x80000000u);
static_assert(WS_CHILD == 0x40000000u);
static_assert(WS_VISIBLE == 0x10000000u);
static_assert(WS_CAPTION == 0x00C00000u);
static_assert(WS_BORDER == 0x00800000u);
static_assert(WS_SYSMENU == 0x00080000u);
static_assert(WS_GROUP == 0x00020000u);
static_assert(WS_TABSTOP == 0x00010000u);
static_assert(DS_SETFONT == 0x0040u);
static_assert(DS_MODALFRAME == 0x0080u);
static_assert(BS_PUSHBUTTON == 0x0000u);
static_assert(BS_DEFPUSHBUTTON == 0x0001u);
static_assert(BS_GROUPBOX == 0x0007u);
static_assert(BS_AUTORADIOBUTTON == 0x0009u);
static_assert(BS_CENTER == 0x0300u);
static_assert(ES_AUTOHSCROLL == 0x0080u);
static_assert(ES_READONLY == 0x0800u);
static_assert(SS_LEFT == 0x0000u);
static_assert(SS_CENTER == 0x0001u);
static_assert(SS_ICON == 0x0003u);
static_assert(SS_NOPREFIX == 0x0080u);
static_assert(WS_EX_RIGHT == 0x00001000u);
#else
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_CHILD = 0x40000000u;
constexpr uint32_t WS_VISIBLE = 0x10000000u;
constexpr uint32_t WS_CAPTION = 0x00C00000u;
constexpr uint32_t WS_BORDER = 0x00800000u;
constexpr uint32_t WS_SYSMENU = 0x00080000u;
constexpr uint32_t WS_GROUP = 0x00020000u;
constexpr uint32_t WS_TABSTOP = 0x00010000u;

constexpr uint32_t DS_SETFONT = 0x0040u;
constexpr uint32_t DS_MODALFRAME = 0x0080u;

constexpr uint32_t BS_PUSHBUTTON = 0x0000u;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001u;
constexpr uint32_t BS_GROUPBOX = 0x0007u;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009u;
constexpr uint32_t BS_CENTER = 0x0300u;

constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;
constexpr uint32_t ES_READONLY = 0x0800u;

constexpr uint32_t SS_LEFT = 0x0000u;
constexpr uint32_t SS_CENTER = 0x0001u;
constexpr uint32_t SS_ICON = 0x0003u;
constexpr uint32_t SS_NOPREFIX = 0x0080u;

constexpr uint32_t WS_EX_RIGHT = 0x00001000u;
#endif

// What kind of control an item is; the style bits refine it.
enum DIALOG_ITEM_KIND {
    KIND_PUSHBUTTON,
    KIND_DEFPUSHBUTTON,
    KIND_GROUPBOX,
    KIND_AUTORADIO,
    KIND_EDIT,
    KIND_STATIC, // alignment from SS_LEFT / SS_CENTER
    KIND_ICON,   // the application icon, IDR_MAINFRAME
};

struct CDialogItemTemplate {
    int nId;            // IDC_STATIC (-1) for controls nobody addresses
    int nKind;          // DIALOG_ITEM_KIND
    uint32_t dwStyle;   // WS_CHILD | WS_VISIBLE | kind bits | WS_GROUP, WS_TABSTOP...
    uint32_t dwExStyle; // WS_EX_RIGHT...
    std::string strText;
    int x, y, cx, cy; // dialog units
};

struct CDialogTemplate {
    int nId;
    std::string strCaption;
    uint32_t dwStyle;
    std::string strFont;
    int nPointSize;
    bool bExtended;                         // extended template (normal weight, not italic, default character set)
    int x, y, cx, cy;                       // dialog units; cx, cy are the client size
    std::vector<CDialogItemTemplate> items; // creation order, which is also the tab order
};

// The template with this IDD_ id, or nullptr when the program has none.
const CDialogTemplate* FindDialogTemplate(int nId);
