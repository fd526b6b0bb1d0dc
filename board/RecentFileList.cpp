// The recent-file list: a few full path names, most recent first, kept in one section of the settings.
#include "RecentFileList.h"

#include "DocumentFile.h"

#include <algorithm>

#ifdef _WIN32
#include <windef.h>
#include <winbase.h>
#include <stringapiset.h>
#endif

// Keeps a fixed number of slots for file names, the newest in slot 0, with an empty string marking
// a free slot. ReadList fills the slots from the settings, Add reorders them in memory only, and
// WriteList has to be called to store the result. A negative size gives a list without slots.
CRecentFileList::CRecentFileList(int nSize, const char* pszSection, const char* pszEntryFormat)
    : m_strSection(pszSection), m_strEntryFormat(pszEntryFormat), m_arrNames(static_cast<size_t>(std::max(nSize, 0)))
{}

std::string CRecentFileList::GetEntryName(int nIndex) const
{
    std::string strName = m_strEntryFormat;
    const size_t nAt = strName.find("%d");
    if (nAt != std::string::npos)
        strName.replace(nAt, 2, std::to_string(nIndex + 1));
    return strName;
}

void CRecentFileList::ReadList(CSettingsStore& store)
{
    for (int i = 0; i < GetSize(); ++i) {
        std::string strName;
        if (!store.ReadString(m_strSection.c_str(), GetEntryName(i).c_str(), strName))
            strName.clear();
        m_arrNames[static_cast<size_t>(i)] = strName;
    }
}

bool CRecentFileList::WriteList(CSettingsStore& store) const
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < GetSize(); ++i) {
        const std::string& strName = m_arrNames[static_cast<size_t>(i)];
        // An empty slot is skipped but keeps its number: with only slots 0 and 2 filled, entries 1
        // and 3 are written.
        if (!strName.empty())
            entries.emplace_back(GetEntryName(i), strName);
    }
    return store.WriteSection(m_strSection.c_str(), entries);
}

void CRecentFileList::Add(const std::string& strPathName)
{
    // Without slots, size() - 1 below would wrap around.
    if (m_arrNames.empty())
        return;
    const std::string strName = Utf8FromPath(FullPath(PathFromUtf8(strPathName)));
    size_t nFrom = m_arrNames.size() - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        if (IsSameName(m_arrNames[i], strName)) {
            nFrom = i;
            break;
        }
    // Moves from the bottom up, so no name is overwritten before it is copied: adding C to A, B,
    // C, D goes through A, A, B, D to C, A, B, D.
    for (size_t i = nFrom; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strName;
}

bool CRecentFileList::IsSameName(const std::string& strName1, const std::string& strName2)
{
#ifdef _WIN32
    // Windows tells names apart without their case, by its own upper-case table.
    const std::wstring strWide1 = PathFromUtf8(strName1).wstring();
    const std::wstring strWide2 = PathFromUtf8(strName2).wstring();
    // A failed call returns 0, not CSTR_EQUAL, so the names then count as different.
    return ::CompareStringOrdinal(strWide1.c_str(), static_cast<int>(strWide1.size()), strWide2.c_str(),
                                  static_cast<int>(strWide2.size()), TRUE) == CSTR_EQUAL;
#else
    return strName1 == strName2;
#endif
}
