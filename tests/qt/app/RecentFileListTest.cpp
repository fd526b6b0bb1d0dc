// The framework's profile entries: the recent-file list read at start and rewritten at exit, and PreviewPages.
#include "AppFixture.h"

namespace {

const QString SECTION = QStringLiteral("Recent File List");

TEST_F(AppTest, RecentFilesAreReadAtStartKeptMostRecentFirstAndRewrittenAtExit)
{
    QStringList files;
    for (const char* psz : {"a", "b", "c", "d", "e"}) {
        files << Path(QLatin1String(psz));
        ASSERT_TRUE(WriteFile(files.back(), QByteArray()));
    }
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(WriteProfileString(SECTION, QStringLiteral("File%1").arg(i + 1), files[i]));
    // Not an entry of a four-file list: gone once the section is rewritten.
    ASSERT_TRUE(WriteProfileString(SECTION, QStringLiteral("File7"), QStringLiteral("stale")));

    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentFiles(), (std::vector<QString>{files[0], files[1], files[2], files[3]}));

    struct Step {
        int nOpened;
        std::vector<int> expected;
    };
    const Step steps[] = {
        {4, {4, 0, 1, 2}}, // a new name pushes the oldest out
        {1, {1, 4, 0, 2}}, // a listed name moves to the top
        {1, {1, 4, 0, 2}}, // the top one stays
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.nOpened);
        Answer(files[step.nOpened]);
        Command(ID_FILE_OPEN);
        std::vector<QString> expected;
        for (const int n : step.expected)
            expected.push_back(files[n]);
        EXPECT_EQ(RecentFiles(), expected);
    }
    // Nothing is written before the exit.
    EXPECT_EQ(RecentEntry(1), files[0]);

    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(RecentEntry(1), files[1]);
    EXPECT_EQ(RecentEntry(2), files[4]);
    EXPECT_EQ(RecentEntry(3), files[0]);
    EXPECT_EQ(RecentEntry(4), files[2]);
    EXPECT_EQ(RecentEntry(7), QStringLiteral("-"));
}

TEST_F(AppTest, RecentFileEntriesKeepTheirSlotsAndEmptyOnesAreNotWritten)
{
    const QString strFile = Path(QStringLiteral("saved"));
    ASSERT_TRUE(WriteProfileString(SECTION, QStringLiteral("File2"), QStringLiteral("/somewhere/else")));
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentFiles(),
              (std::vector<QString>{QString(), QStringLiteral("/somewhere/else"), QString(), QString()}));
    Answer(strFile);
    Command(ID_FILE_SAVE);
    Exit();
    EXPECT_EQ(RecentEntry(1), strFile);
    EXPECT_EQ(RecentEntry(2), QStringLiteral("-"));
    EXPECT_EQ(RecentEntry(3), QStringLiteral("/somewhere/else"));
    EXPECT_EQ(RecentEntry(4), QStringLiteral("-"));
}

TEST_F(AppTest, RecentFileListOfANewProfileIsEmptyAndLeavesNoEntries)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(RecentFiles(), std::vector<QString>(4));
    Exit();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(RecentEntry(n), QStringLiteral("-"));
}

// "PreviewPages" is read at start and written back at exit only when it is not 0. Taking the value
// away while the program runs shows whether the exit wrote it.
TEST_F(AppTest, PreviewPagesIsWrittenAtExitOnlyWhenItIsNotZero)
{
    struct Case {
        const char* pszStored; // nullptr: absent
        int nRead;
        const char* pszAfterExit;
    };
    const Case cases[] = {
        {nullptr, 0, "-"},
        {"0", 0, "-"},
        {"3", 3, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStored ? c.pszStored : "absent");
        if (c.pszStored) {
            ASSERT_TRUE(WriteProfileString(QStringLiteral("Settings"), QStringLiteral("PreviewPages"),
                                           QLatin1String(c.pszStored)));
        }
        ASSERT_TRUE(Start());
        EXPECT_EQ(App().GetNumPreviewPages(), c.nRead);
        ASSERT_TRUE(DeleteProfileSection(QStringLiteral("Settings")));
        Exit();
        EXPECT_EQ(GetProfileString(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), QStringLiteral("-")),
                  QLatin1String(c.pszAfterExit));
    }
}

} // namespace
