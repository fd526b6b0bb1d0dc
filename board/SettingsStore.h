// The game's settings: where they are kept (one section, three integer entries and their defaults) and
// the store each front end provides (a profile file, the browser's storage, the registry).
#pragma once

#include "SpeedLevels.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SETTING {
    const char* pszEntry;
    int32_t nDefault;
};

constexpr const char* SETTINGS_SECTION = "Settings";
constexpr SETTING SETTING_COMP_WIN{"CompWin", 0};             // games the computer has won
constexpr SETTING SETTING_HUMA_WIN{"HumaWin", 0};             // games the human has won
constexpr SETTING SETTING_SPEED{"Speed", SPEED_LEVEL_NORMAL}; // the speed level, carried as stored

// The framework's own entries in the same profile.
constexpr const char* RECENT_FILE_SECTION = "Recent File List";
constexpr const char* RECENT_FILE_ENTRY = "File%d"; // File1 to File4
constexpr int RECENT_FILE_COUNT = 4;
constexpr SETTING SETTING_PREVIEW_PAGES{"PreviewPages", 0}; // in SETTINGS_SECTION, written only when not 0

// How long a write waits for another copy of the game to let go of the settings: short while playing, so
// the window never stalls (wins not yet stored are kept and go out with the next write); at exit one
// deadline, a little longer, for everything still to be written (the wins kept back, the recent files).
constexpr uint32_t STORE_LOCK_WAIT_MS = 200;
constexpr uint32_t STORE_LOCK_WAIT_AT_EXIT_MS = 3000;
// Why a write did not happen when another copy kept the settings for the whole wait.
constexpr const char* STORE_HELD_ELSEWHERE = "another copy of the game keeps it locked";
// The notice's last words when a win could not be stored while the game goes on: it is kept and goes out
// with a later write; the game cannot keep it past its end.
constexpr const char* STORE_WINS_KEPT =
    "Wins not stored yet are kept while the game runs, and stored as soon as it can be written.";

// One front end's place for the settings. Each read or write opens what it needs, acts and lets go.
class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;

    // The stored value's 32 bits (a stored -1 reads as 4294967295); false when it is absent or cannot be
    // read as a number of at most 32 bits.
    virtual bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) = 0;
    // Stores the value's 32 bits now; false when it could not be stored (GetWriteError says why).
    virtual bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) = 0;
    virtual bool ReadString(const char* pszSection, const char* pszEntry, std::string& strValue) = 0;
    virtual bool WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue) = 0;
    // Removes a whole section (the recent-file list is rewritten that way).
    virtual bool DeleteSection(const char* pszSection) = 0;
    // Replaces a whole section with these entries. A store that writes each value to disk on its own
    // does it in one write, so rewriting the recent-file list costs one write, not one per name.
    virtual bool WriteSection(const char* pszSection, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        bool bWritten = DeleteSection(pszSection);
        for (const auto& [strEntry, strValue] : entries)
            bWritten = WriteString(pszSection, strEntry.c_str(), strValue) && bWritten;
        return bWritten;
    }
    // Why the last write failed, in a few plain words ("Permission denied"); empty after a success.
    virtual std::string GetWriteError() const = 0;
    // The settings as the player is told about them: "The settings file /home/ann/.config/...".
    virtual std::string GetDisplayName() const = 0;

    // Keeps the other copies of the game from writing between a read and the write that follows it,
    // waiting at most nWaitMs; false when it could not be had (then nothing may be written on the
    // strength of a read). Not re-entrant.
    virtual bool Lock(uint32_t nWaitMs) = 0;
    // Why the last Lock failed: empty when another copy held it for the whole wait (worth another try
    // later), else the reason it cannot be had at all ("/home/ann/.config/Vessamor is not a folder").
    virtual std::string GetLockError() const = 0;
    virtual void Unlock() = 0;
};

// Holds a store's lock for a scope.
class CStoreLock {
public:
    CStoreLock(CSettingsStore& store, uint32_t nWaitMs) : m_store(store), m_bLocked(store.Lock(nWaitMs)) {}
    ~CStoreLock()
    {
        if (m_bLocked)
            m_store.Unlock();
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;
    bool IsLocked() const { return m_bLocked; }

private:
    CSettingsStore& m_store;
    bool m_bLocked;
};
