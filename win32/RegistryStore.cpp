// The game's settings in the registry: 32-bit numbers (REG_DWORD) and strings under the profile key; every
// read or write opens its section, acts and closes it again.
#include "RegistryStore.h"

#include "Version.h"
#include "WinUtil.h"

#include <vector>

// Stores values under HKEY_CURRENT_USER, with each section a subkey of the profile key. Reads and
// writes open the section through OpenSection and close it before returning; the outcome of a
// write or deletion goes through Written, which keeps its error text. None of them takes the
// mutex: a caller that must read and then write without another copy in between brackets the
// sequence with Lock and Unlock, on one thread, because Windows ties a mutex to the thread that
// acquired it.
std::wstring CRegistryStore::DefaultProfileKey()
{
    return L"Software\\" + Widen(VERSION_COMPANY_NAME) + L"\\" + Widen(VERSION_INTERNAL_NAME);
}

CRegistryStore::CRegistryStore(std::wstring strProfileKey) : m_strProfileKey(std::move(strProfileKey))
{
    // One mutex per profile key, in this session: the copies of the game on the same settings share it.
    std::wstring strName = m_strProfileKey;
    for (wchar_t& c : strName)
        if (c == L'\\')
            c = L'/';
    m_hMutex = ::CreateMutexW(nullptr, FALSE, (L"Local\\" + strName).c_str());
    // Without its mutex no copy can keep the others from writing between a read and a write.
    if (!m_hMutex)
        m_strMutexError =
            "the lock between copies of the game cannot be made (" + SystemErrorText(::GetLastError()) + ")";
}

CRegistryStore::~CRegistryStore()
{
    // Closing the handle does not give up ownership, so a held lock is released first.
    Unlock();
    if (m_hMutex)
        ::CloseHandle(m_hMutex);
}

HKEY CRegistryStore::OpenSection(const char* pszSection, LONG* pnError) const
{
    HKEY hKey = nullptr;
    const std::wstring strPath = m_strProfileKey + L"\\" + Widen(pszSection);
    // This call creates a missing section, so even a read leaves the subkey behind and then fails
    // on the missing value. The caller closes the key it gets.
    const LONG nError = ::RegCreateKeyExW(HKEY_CURRENT_USER, strPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                          KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr);
    if (pnError)
        *pnError = nError;
    return nError == ERROR_SUCCESS ? hKey : nullptr;
}

bool CRegistryStore::Written(LONG nError)
{
    m_strWriteError = nError == ERROR_SUCCESS ? std::string() : SystemErrorText(static_cast<DWORD>(nError));
    return nError == ERROR_SUCCESS;
}

bool CRegistryStore::ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue)
{
    HKEY hKey = OpenSection(pszSection);
    if (!hKey)
        return false;
    DWORD dwType = 0;
    DWORD dwValue = 0;
    DWORD cbData = sizeof dwValue;
    const LONG nError =
        ::RegQueryValueExW(hKey, Widen(pszEntry).c_str(), nullptr, &dwType, reinterpret_cast<BYTE*>(&dwValue), &cbData);
    ::RegCloseKey(hKey);
    // A value of another type or size counts as absent, and nValue keeps what the caller put in
    // it.
    if (nError != ERROR_SUCCESS || dwType != REG_DWORD || cbData != sizeof dwValue)
        return false;
    nValue = dwValue;
    return true;
}

bool CRegistryStore::WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue)
{
    LONG nError = ERROR_SUCCESS;
    HKEY hKey = OpenSection(pszSection, &nError);
    if (!hKey)
        return Written(nError);
    // The cast keeps the bits: -1 is stored as 0xFFFFFFFF, and ReadInt gives it back as
    // 4294967295.
    const DWORD dwValue = static_cast<DWORD>(nValue);
    nError = ::RegSetValueExW(hKey, Widen(pszEntry).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                              sizeof dwValue);
    ::RegCloseKey(hKey);
    return Written(nError);
}

bool CRegistryStore::ReadString(const char* pszSection, const char* pszEntry, std::string& strValue)
{
    HKEY hKey = OpenSection(pszSection);
    if (!hKey)
        return false;
    const std::wstring strEntry = Widen(pszEntry);
    DWORD dwType = 0;
    DWORD cbData = 0;
    LONG nError = ::RegQueryValueExW(hKey, strEntry.c_str(), nullptr, &dwType, nullptr, &cbData);
    // cbData counts bytes. The extra element stays zero and ends the text even when the stored
    // value has no terminator: 10 bytes give 10 / 2 + 1 = 6 elements.
    std::vector<wchar_t> buffer(cbData / sizeof(wchar_t) + 1, L'\0');
    if (nError == ERROR_SUCCESS && dwType == REG_SZ)
        nError = ::RegQueryValueExW(hKey, strEntry.c_str(), nullptr, &dwType, reinterpret_cast<BYTE*>(buffer.data()),
                                    &cbData);
    ::RegCloseKey(hKey);
    if (nError != ERROR_SUCCESS || dwType != REG_SZ)
        return false;
    strValue = Narrow(buffer.data());
    return true;
}

bool CRegistryStore::WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue)
{
    LONG nError = ERROR_SUCCESS;
    HKEY hKey = OpenSection(pszSection, &nError);
    if (!hKey)
        return Written(nError);
    const std::wstring strData = Widen(strValue);
    // The size is in bytes and includes the terminator: four characters give (4 + 1) * 2 = 10.
    nError = ::RegSetValueExW(hKey, Widen(pszEntry).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(strData.c_str()),
                              static_cast<DWORD>((strData.size() + 1) * sizeof(wchar_t)));
    ::RegCloseKey(hKey);
    return Written(nError);
}

bool CRegistryStore::DeleteSection(const char* pszSection)
{
    const std::wstring strPath = m_strProfileKey + L"\\" + Widen(pszSection);
    const LONG nError = ::RegDeleteKeyW(HKEY_CURRENT_USER, strPath.c_str());
    // A section that does not exist counts as deleted.
    return Written(nError == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : nError);
}

std::string CRegistryStore::GetDisplayName() const
{
    return "The registry key HKEY_CURRENT_USER\\" + Narrow(m_strProfileKey);
}

bool CRegistryStore::Lock(uint32_t nWaitMs)
{
    m_strLockError = m_strMutexError;
    // The mutex itself would let its owning thread in again and then need two releases, so a
    // second Lock while it is held is refused.
    if (!m_hMutex || m_bLocked)
        return false;
    // A copy that ended while holding it leaves it abandoned: that is as good as free.
    const DWORD dwWait = ::WaitForSingleObject(m_hMutex, nWaitMs);
    m_bLocked = dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
    // A timeout is another copy holding it; a failed wait is an error of its own.
    if (dwWait == WAIT_FAILED)
        m_strLockError = "the lock between copies of the game failed (" + SystemErrorText(::GetLastError()) + ")";
    return m_bLocked;
}

std::string CRegistryStore::GetLockError() const
{
    // Empty after a failed Lock means that the mutex is held, by another copy or already by this
    // object.
    return m_strLockError;
}

void CRegistryStore::Unlock()
{
    if (m_bLocked) {
        ::ReleaseMutex(m_hMutex);
        m_bLocked = false;
    }
}
