// The main window's menu and accelerator table as plain data: texts, command ids and keys.
#pragma once

#include "Resource.h"

// One menu entry: a pop-up title (nId 0, bPopup), an item, or a separator (no text).
struct MENU_ENTRY {
    const char* pszText; // null for a separator
    int nId;
    bool bPopup;
};

inline constexpr MENU_ENTRY MENU_MAINFRAME[] = {
    {"&File", 0, true},
    {"&Give up", ID_GAME_GIVE_UP, false},
    {nullptr, 0, false},
    {"&Option...", ID_GAME_OPTION, false},
    {"&Results...", ID_GAME_RESULTS, false},
    {nullptr, 0, false},
    {"E&xit", ID_APP_EXIT, false},
    {"&Help", 0, true},
    {"&How to play the game...", ID_APP_ABOUT, false},
};

// Keys of the accelerator table: a letter or digit as itself, others by their Windows virtual-key code.
enum ACCEL_MODIFIER { ACCEL_NONE = 0, ACCEL_SHIFT = 1, ACCEL_CONTROL = 2, ACCEL_ALT = 4 };
constexpr int ACCEL_VK_BACK = 0x08;
constexpr int ACCEL_VK_INSERT = 0x2D;
constexpr int ACCEL_VK_DELETE = 0x2E;
constexpr int ACCEL_VK_F6 = 0x75;

struct ACCEL_ENTRY {
    int nKey;
    int nModifiers; // ACCEL_MODIFIER bits
    int nId;
};

// In table order; several keys have no handler anywhere: they are taken and do nothing.
inline constexpr ACCEL_ENTRY ACCEL_MAINFRAME[] = {
    {'N', ACCEL_CONTROL, ID_FILE_NEW},
    {'O', ACCEL_CONTROL, ID_FILE_OPEN},
    {'S', ACCEL_CONTROL, ID_FILE_SAVE},
    {'P', ACCEL_CONTROL, ID_FILE_PRINT},
    {'Z', ACCEL_CONTROL, ID_EDIT_UNDO},
    {'X', ACCEL_CONTROL, ID_EDIT_CUT},
    {'C', ACCEL_CONTROL, ID_EDIT_COPY},
    {'V', ACCEL_CONTROL, ID_EDIT_PASTE},
    {ACCEL_VK_BACK, ACCEL_ALT, ID_EDIT_UNDO},
    {ACCEL_VK_DELETE, ACCEL_SHIFT, ID_EDIT_CUT},
    {ACCEL_VK_INSERT, ACCEL_CONTROL, ID_EDIT_COPY},
    {ACCEL_VK_INSERT, ACCEL_SHIFT, ID_EDIT_PASTE},
    {ACCEL_VK_F6, ACCEL_NONE, ID_NEXT_PANE},
    {ACCEL_VK_F6, ACCEL_SHIFT, ID_PREV_PANE},
};
