// The recent-file list: a few full path names, most recent first, kept in one section of the settings.
#pragma once

#include "SettingsStore.h"

#include <string>
#include <vector>

class CRecentFileList {
public:
    // pszEntryFormat names the entries, "%d" standing for 1, 2, ... nSize.
    explicit CRecentFileList(int nSize = RECENT_FILE_COUNT, const char* pszSection = RECENT_FILE_SECTION,
                             const char* pszEntryFormat = RECENT_FILE_ENTRY);

    // Reads every entry; a missing one is an empty slot.
    void ReadList(CSettingsStore& store);
    // Deletes the whole section, then writes the entries that are not empty, each under its own number.
    // false when the store could not keep all of it.
    bool WriteList(CSettingsStore& store) const;
    // Puts the path (UTF-8), made absolute, at the top. The same file already in the list moves up, as the
    // file system tells names apart (on Windows whatever their case); otherwise the last one drops.
    void Add(const std::string& strPathName);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const std::string& operator[](int nIndex) const { return m_arrNames.at(static_cast<size_t>(nIndex)); }
    // "File1" for the first entry.
    std::string GetEntryName(int nIndex) const;

    // Whether two full path names name the same file to the file system.
    static bool IsSameName(const std::string& strName1, const std::string& strName2);

private:
    std::string m_strSection;
    std::string m_strEntryFormat;
    std::vector<std::string> m_arrNames;
};
