// The settings store of the Linux program: the application profile (Profile.h) under the board's interface.
#pragma once

#include "SettingsStore.h"

#include <QString>

#include <memory>

// Declares a settings store that can be used through the CSettingsStore interface and holds at
// most one profile lock. The lock type is only forward-declared here, so the destructor has to be
// defined where that type is complete, or the unique_ptr could not delete it. Copying is disabled,
// which keeps each lock with one store.
class CProfileLock;

class CProfileStore final : public CSettingsStore {
public:
    CProfileStore();
    ~CProfileStore() override;
    CProfileStore(const CProfileStore&) = delete;
    CProfileStore& operator=(const CProfileStore&) = delete;

    bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) override;
    bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) override;
    bool ReadString(const char* pszSection, const char* pszEntry, std::string& strValue) override;
    bool WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue) override;
    bool DeleteSection(const char* pszSection) override;
    bool WriteSection(const char* pszSection, const std::vector<std::pair<std::string, std::string>>& entries) override;
    std::string GetWriteError() const override;
    std::string GetDisplayName() const override;
    bool Lock(uint32_t nWaitMs) override;
    std::string GetLockError() const override;
    void Unlock() override;

private:
    // Null unless the last Lock succeeded and Unlock has not been called since.
    std::unique_ptr<CProfileLock> m_pLock;
    std::string m_strLockError;
};
