// CRegistryStore: the game's settings in the current user's registry, HKCU\Software\Vessamor\12Pommlet.
#pragma once

#include "SettingsStore.h"
#include "WinSystem.h"

#include <string>

class CRegistryStore : public CSettingsStore {
public:
    // The profile key below HKEY_CURRENT_USER ("Software\Vessamor\12Pommlet") and the name of the mutex that
    // keeps two copies of the game from writing between each other's read and write.
    explicit CRegistryStore(std::wstring strProfileKey = DefaultProfileKey());
    ~CRegistryStore() override;
    CRegistryStore(const CRegistryStore&) = delete;
    CRegistryStore& operator=(const CRegistryStore&) = delete;

    static std::wstring DefaultProfileKey();

    bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) override;
    bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) override;
    bool ReadString(const char* pszSection, const char* pszEntry, std::string& strValue) override;
    bool WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue) override;
    bool DeleteSection(const char* pszSection) override;
    std::string GetWriteError() const override { return m_strWriteError; }
    std::string GetDisplayName() const override;
    bool Lock(uint32_t nWaitMs) override;
    std::string GetLockError() const override;
    void Unlock() override;

private:
    // Opens (creating what is missing on the path, never a value) the section's key; nullptr on failure.
    HKEY OpenSection(const char* pszSection, LONG* pnError = nullptr) const;
    bool Written(LONG nError);

    std::wstring m_strProfileKey;
    std::string m_strWriteError;
    HANDLE m_hMutex = nullptr;
    bool m_bLocked = false;
    std::string m_strMutexError; // why the mutex could not be made; empty when it was
    std::string m_strLockError;  // why the last Lock failed, empty when another copy held it
};
