// The recent-file list over a store: read at start, most recent first, rewritten as a whole at exit.
#include "DocumentFile.h"
#include "RecentFileList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Settings kept in memory, as text; writes can be made to fail.
class CMemoryStore final : public CSettingsStore {
public:
    using Key = std::pair<std::string, std::string>;

    bool ReadInt(const char* pszSection, const char* pszEntry, uint32_t& nValue) override
    {
        std::string strValue;
        if (!ReadString(pszSection, pszEntry, strValue))
            return false;
        nValue = static_cast<uint32_t>(std::stoul(strValue));
        return true;
    }
    bool WriteInt(const char* pszSection, const char* pszEntry, int32_t nValue) override
    {
        return WriteString(pszSection, pszEntry, std::to_string(nValue));
    }
    bool ReadString(const char* pszSection, const char* pszEntry, std::string& strValue) override
    {
        const auto it = m_values.find({pszSection, pszEntry});
        if (it == m_values.end())
            return false;
        strValue = it->second;
        return true;
    }
    bool WriteString(const char* pszSection, const char* pszEntry, const std::string& strValue) override
    {
        if (m_bFailWrites)
            return false;
        m_values[{pszSection, pszEntry}] = strValue;
        return true;
    }
    bool DeleteSection(const char* pszSection) override
    {
        if (m_bFailWrites)
            return false;
        std::erase_if(m_values, [pszSection](const auto& value) { return value.first.first == pszSection; });
        return true;
    }
    std::string GetWriteError() const override { return m_bFailWrites ? "Permission denied" : ""; }
    std::string GetDisplayName() const override { return "The memory"; }
    bool Lock(uint32_t) override { return true; }
    std::string GetLockError() const override { return {}; }
    void Unlock() override {}

    std::map<Key, std::string> m_values;
    bool m_bFailWrites = false;
};

// A name as the list keeps it: absolute and clean, in the system's own form.
std::string Full(const std::string& strName)
{
    return Utf8FromPath(FullPath(PathFromUtf8(strName)));
}

const char* const SECTION = "Recent File List";

std::vector<std::string> Names(const CRecentFileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i]);
    return names;
}

TEST(RecentFileListTest, ReadAtStartMostRecentFirstAndRewrittenAsAWholeAtExit)
{
    CMemoryStore store;
    const std::string a = Full("/games/a");
    const std::string b = Full("/games/b");
    const std::string c = Full("/games/c");
    const std::string d = Full("/games/d");
    const std::string e = Full("/games/e");
    // A gap in the middle, an entry of no four-file list, and another section that stays.
    store.m_values = {{{SECTION, "File1"}, a},
                      {{SECTION, "File3"}, c},
                      {{SECTION, "File4"}, d},
                      {{SECTION, "File7"}, "stale"},
                      {{"Settings", "Speed"}, "2"}};

    CRecentFileList list;
    EXPECT_EQ(list.GetEntryName(0), "File1");
    EXPECT_EQ(list.GetEntryName(3), "File4");
    list.ReadList(store);
    EXPECT_EQ(Names(list), (std::vector<std::string>{a, "", c, d}));

    struct Step {
        std::string strAdded;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {"/games/e", {e, a, "", c}},               // a new name pushes the last slot out, the gap moves down
        {"/games/c", {c, e, a, ""}},               // a listed name moves to the top
        {"/games/c", {c, e, a, ""}},               // the top one stays
        {"/games/./x/../b", {b, c, e, a}},         // the name is cleaned before it is compared
        {"relative", {Full("relative"), b, c, e}}, // and made absolute
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.strAdded);
        list.Add(step.strAdded);
        EXPECT_EQ(Names(list), step.expected);
    }
    EXPECT_TRUE(PathFromUtf8(list[0]).is_absolute());
    // Nothing is written before the list is.
    EXPECT_EQ(store.m_values.at({SECTION, "File1"}), a);

    EXPECT_TRUE(list.WriteList(store));
    const std::map<CMemoryStore::Key, std::string> written{{{SECTION, "File1"}, Full("relative")},
                                                           {{SECTION, "File2"}, b},
                                                           {{SECTION, "File3"}, c},
                                                           {{SECTION, "File4"}, e},
                                                           {{"Settings", "Speed"}, "2"}};
    EXPECT_EQ(store.m_values, written);

    // Read back by the next start.
    CRecentFileList next;
    next.ReadList(store);
    EXPECT_EQ(Names(next), Names(list));
}

TEST(RecentFileListTest, EmptySlotsAreNotWrittenAndAFailedWriteIsReported)
{
    CMemoryStore store;
    CRecentFileList list;
    list.ReadList(store);
    EXPECT_EQ(Names(list), std::vector<std::string>(4));
    list.Add("/games/a");
    EXPECT_TRUE(list.WriteList(store));
    EXPECT_EQ(store.m_values, (std::map<CMemoryStore::Key, std::string>{{{SECTION, "File1"}, Full("/games/a")}}));

    store.m_bFailWrites = true;
    list.Add("/games/b");
    EXPECT_FALSE(list.WriteList(store));

    CRecentFileList none(0);
    none.Add("/games/a");
    EXPECT_EQ(none.GetSize(), 0);
}

// Names are told apart as the file system tells them apart: by case on Linux, not on Windows.
TEST(RecentFileListTest, NamesAreComparedAsTheFileSystemComparesThem)
{
#ifdef _WIN32
    const bool bCaseMatters = false;
#else
    const bool bCaseMatters = true;
#endif
    EXPECT_TRUE(CRecentFileList::IsSameName("/games/a", "/games/a"));
    EXPECT_EQ(CRecentFileList::IsSameName("/games/Board", "/games/bOARD"), !bCaseMatters);
    EXPECT_EQ(CRecentFileList::IsSameName("/games/\xc3\x89t\xc3\xa9", "/games/\xc3\xa9T\xc3\x89"), !bCaseMatters);
    EXPECT_FALSE(CRecentFileList::IsSameName("/games/a", "/games/b"));

    CRecentFileList list;
    list.Add("/games/Board");
    list.Add("/games/other");
    list.Add("/games/BOARD");
    EXPECT_EQ(Names(list),
              bCaseMatters
                  ? (std::vector<std::string>{Full("/games/BOARD"), Full("/games/other"), Full("/games/Board"), ""})
                  : (std::vector<std::string>{Full("/games/BOARD"), Full("/games/other"), "", ""}));
}

} // namespace
