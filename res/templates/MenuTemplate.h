// The main window's shared resources of id IDR_MAINFRAME as plain data: the menu, the accelerator table
// and the string table, for every front end (Qt builds its menu from them, the page its menu bar, the
// Windows build its resource script).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One menu item; a separator has the id 0 and no text. '&' marks the mnemonic.
struct CMenuItemTemplate {
    int nId;
    const char* pszText;
};

struct CMenuPopupTemplate {
    const char* pszText;
    std::vector<CMenuItemTemplate> items;
};

// Accelerator flags and keys with the values of the Windows accelerator tables (virtual-key entries).
constexpr uint8_t ACCEL_VIRTKEY = 0x01;
constexpr uint8_t ACCEL_SHIFT = 0x04;
constexpr uint8_t ACCEL_CONTROL = 0x08;
constexpr uint8_t ACCEL_ALT = 0x10;
constexpr uint16_t ACCEL_KEY_BACK = 0x08;
constexpr uint16_t ACCEL_KEY_INSERT = 0x2D;
constexpr uint16_t ACCEL_KEY_DELETE = 0x2E;
constexpr uint16_t ACCEL_KEY_F6 = 0x75;

struct CAccelTemplate {
    uint8_t fVirt; // ACCEL_VIRTKEY and the modifiers
    uint16_t nKey; // a letter's capital ('N') or one of the ACCEL_KEY_ values
    int nId;
};

struct CStringTemplate {
    int nId;
    const char* pszText;
};

// The menu, pop-up by pop-up, in the order shown.
const std::vector<CMenuPopupTemplate>& GetMainMenu();
// The accelerator table, in table order.
const std::vector<CAccelTemplate>& GetAccelerators();
// The string table, in the order of the ids.
const std::vector<CStringTemplate>& GetStringTable();
// A string of the table; empty for an id it does not hold.
std::string GetResourceString(int nId);
// A command's status-bar prompt: its string up to the first line feed; empty for none.
std::string GetCommandPrompt(int nId);
