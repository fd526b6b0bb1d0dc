// The recent-file list: a few full path names, most recent first, kept in one profile section.
#include "RecentFileList.h"

#include "Profile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// File names are told apart as the file system tells them apart.
constexpr Qt::CaseSensitivity FILE_NAME_CASE =
#ifdef _WIN32
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

} // namespace

// A negative nSize becomes 0; cast to size_t directly it would ask for an enormous list.
CRecentFileList::CRecentFileList(const QString& strSectionName, const QString& strEntryFormat, int nSize)
    : m_strSectionName(strSectionName), m_strEntryFormat(strEntryFormat),
      m_arrNames(static_cast<size_t>(std::max(nSize, 0)))
{}

QString CRecentFileList::GetEntryName(int nIndex) const
{
    // Slots count from 0 and entries from 1: with the format "File%1", slot 0 is "File1".
    return m_strEntryFormat.arg(nIndex + 1);
}

void CRecentFileList::ReadList()
{
    for (int i = 0; i < GetSize(); ++i)
        m_arrNames[static_cast<size_t>(i)] = GetProfileString(m_strSectionName, GetEntryName(i));
}

void CRecentFileList::WriteList() const
{
    // Empty slots are skipped below, so without this an old entry under such a number would
    // survive and come back with ReadList.
    DeleteProfileSection(m_strSectionName);
    for (int i = 0; i < GetSize(); ++i) {
        const QString& strName = m_arrNames[static_cast<size_t>(i)];
        if (!strName.isEmpty())
            WriteProfileString(m_strSectionName, GetEntryName(i), strName);
    }
}

void CRecentFileList::Add(const QString& strPathName)
{
    // With no slots, size() - 1 below would wrap round to a huge index.
    if (m_arrNames.empty())
        return;
    const QString strName = QDir::cleanPath(QFileInfo(strPathName).absoluteFilePath());
    size_t nFrom = m_arrNames.size() - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        if (m_arrNames[i].compare(strName, FILE_NAME_CASE) == 0) {
            nFrom = i;
            break;
        }
    // Moves the slots above nFrom down by one, overwriting nFrom. With A, B, C, adding B gives B,
    // A, C (nFrom 1), and adding D gives D, A, B (nFrom 2).
    for (size_t i = nFrom; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = strName;
}
