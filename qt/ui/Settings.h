// The game's settings (declared with the board's store, SettingsStore.h) as the profile functions take them.
#pragma once

#include "Profile.h"
#include "SettingsStore.h"

#include <QString>

#include <cstdint>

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
