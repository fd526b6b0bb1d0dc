// The settings the game keeps in its profile: one section, three integer entries and their defaults,
// declared once for the loading code, the dialogs and the tests.
#pragma once

#include "Profile.h"
#include "SpeedLevels.h"

#include <QString>

#include <cstdint>

struct SETTING {
    const char* pszEntry;
    int32_t nDefault;
};

constexpr const char* SETTINGS_SECTION = "Settings";
constexpr SETTING SETTING_COMP_WIN{"CompWin", 0};             // games the computer has won
constexpr SETTING SETTING_HUMA_WIN{"HumaWin", 0};             // games the human has won
constexpr SETTING SETTING_SPEED{"Speed", SPEED_LEVEL_NORMAL}; // the speed level, carried as stored

// The section and an entry's name as the profile functions take them.
inline QString SettingsSection()
{
    return QString::fromLatin1(SETTINGS_SECTION);
}
inline QString SettingEntry(const SETTING& setting)
{
    return QString::fromLatin1(setting.pszEntry);
}

// The stored value as it is, not range-checked; the default when it is absent or unreadable.
inline uint32_t ReadSetting(const SETTING& setting)
{
    return GetProfileInt(SettingsSection(), SettingEntry(setting), setting.nDefault);
}
