// The recent-file list: a few full path names, most recent first, kept in one profile section.
#pragma once

#include <QString>

#include <vector>

class CRecentFileList {
public:
    // strEntryFormat names the entries, "%1" standing for 1, 2, ... nSize.
    CRecentFileList(const QString& strSectionName, const QString& strEntryFormat, int nSize);

    // Reads every entry; a missing one is an empty slot.
    void ReadList();
    // Deletes the whole section, then writes the entries that are not empty, each under its own number.
    void WriteList() const;
    // Puts the full path at the top; an entry already in the list moves up, otherwise the last one drops.
    void Add(const QString& strPathName);

    int GetSize() const { return static_cast<int>(m_arrNames.size()); }
    const QString& operator[](int nIndex) const { return m_arrNames.at(static_cast<size_t>(nIndex)); }
    QString GetEntryName(int nIndex) const;

private:
    QString m_strSectionName;
    QString m_strEntryFormat;
    std::vector<QString> m_arrNames;
};
