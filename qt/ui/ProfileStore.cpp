// The settings store of the Linux program, over the application profile.
#include "ProfileStore.h"

#include "Profile.h"

#include <QDir>

#include <algorithm>
#include <cstdint>

// Hands each settings call to the profile functions, turning UTF-8 names and std::string values
// into QString on the way in and text back into std::string on the way out. A read that finds
// nothing returns false and leaves the caller's variable untouched. Only locking keeps state: a
// successful Lock holds a lock object until Unlock or destruction, and reads and writes here don't
// check for it.
CProfileStore::CProfileStore() = default;

CProfileStore::~CProfileStore() = default;

bool CProfileStore::ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue)
{
    // Two different defaults tell an absent or unreadable value from any stored one.
    const QString strSection = QString::fromUtf8(pszSection);
    const QString strEntry = QString::fromUtf8(pszEntry);
    const uint32_t nFirst = GetProfileInt(strSection, strEntry, 0);
    if (nFirst != 0) {
        nValue = nFirst;
        return true;
    }
    // Reached only when the first read gave 0. A stored 0 gives 0 again and counts as found; an
    // absent entry gives 0, then 1, and returns false.
    if (GetProfileInt(strSection, strEntry, 1) != 0)
        return false;
    nValue = 0;
    return true;
}

bool CProfileStore::WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue)
{
    return WriteProfileInt(QString::fromUtf8(pszSection), QString::fromUtf8(pszEntry), nValue);
}

bool CProfileStore::ReadString(const char* pszSection, const char* pszEntry, std::string& strValue)
{
    // No string is stored as NUL alone, so that default tells an absent value.
    const QString strAbsent(QChar(0));
    const QString str = GetProfileString(QString::fromUtf8(pszSection), QString::fromUtf8(pszEntry), strAbsent);
    if (str == strAbsent)
        return false;
    // A stored empty string gets here too, since it differs from the one-character default.
    strValue = str.toStdString();
    return true;
}

bool CProfileStore::WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue)
{
    return WriteProfileString(QString::fromUtf8(pszSection), QString::fromUtf8(pszEntry),
                              QString::fromStdString(strValue));
}

bool CProfileStore::DeleteSection(const char* pszSection)
{
    return DeleteProfileSection(QString::fromUtf8(pszSection));
}

bool CProfileStore::WriteSection(const char* pszSection,
                                 const std::vector<std::pair<std::string, std::string>>& entries)
{
    QList<std::pair<QString, QString>> values;
    for (const auto& [strEntry, strValue] : entries)
        values.append({QString::fromStdString(strEntry), QString::fromStdString(strValue)});
    return WriteProfileSection(QString::fromUtf8(pszSection), values);
}

std::string CProfileStore::GetWriteError() const
{
    return GetProfileWriteError().toStdString();
}

std::string CProfileStore::GetDisplayName() const
{
    return "The settings file " + QDir::toNativeSeparators(GetProfileFileName()).toStdString();
}

bool CProfileStore::Lock(uint32_t nWaitMs)
{
    // Capped before the cast, as a larger wait would turn negative: 4294967295 becomes 2147483647.
    m_pLock = std::make_unique<CProfileLock>(static_cast<int>(std::min<uint32_t>(nWaitMs, INT32_MAX)));
    m_strLockError.clear();
    if (m_pLock->IsLocked())
        return true;
    // A lock held elsewhere leaves the error empty, so callers can tell a busy lock from a real
    // failure.
    if (!m_pLock->IsHeldElsewhere())
        m_strLockError = m_pLock->GetError().toStdString();
    // Dropped only after its error text has been copied out.
    m_pLock.reset();
    return false;
}

std::string CProfileStore::GetLockError() const
{
    return m_strLockError;
}

void CProfileStore::Unlock()
{
    m_pLock.reset();
}
