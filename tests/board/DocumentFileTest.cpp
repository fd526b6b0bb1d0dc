// The document files' rules on real files, folders, pipes and devices in a temporary folder. Native only:
// the browser's and Wine's file systems have no pipes, devices or users to lock anyone out.
#include "DocumentFile.h"

#include <gtest/gtest.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string USER_DATA = "user's own notes\n";
const std::string HOLDS_DATA_TEXT =
    "The file already holds data. 12Pommlet saves an empty file and never writes over a file that is not empty.";

// Who runs the cases when the tests run as root, who ignores file modes: nobody.
constexpr uid_t PLAIN_USER = 65534;

// A folder of things a user might pick, gone with the object:
//   empty, notes (holds data), a folder, a pipe, unreadable (mode 0), locked/notes (a folder that may not be
//   entered), read-only/ (a folder that cannot be written), read-only empty, link to notes, link to empty.
class CFileScene {
public:
    CFileScene()
    {
        std::string strTemplate = (fs::temp_directory_path() / "board_tests-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            return;
        m_folder = strTemplate;
        Write("empty", "", 0644);
        Write("notes", USER_DATA, 0644);
        fs::create_directory(m_folder / "a folder");
        ::mkfifo(Path("a pipe").c_str(), 0644);
        Write("unreadable", USER_DATA, 0);
        fs::create_directory(m_folder / "locked");
        Write("locked/notes", USER_DATA, 0644);
        fs::permissions(m_folder / "locked", fs::perms(0));
        fs::create_directory(m_folder / "read-only");
        fs::permissions(m_folder / "read-only", fs::perms(0555));
        Write("read-only empty", "", 0444);
        fs::create_symlink(m_folder / "notes", m_folder / "link to notes");
        fs::create_symlink(m_folder / "empty", m_folder / "link to empty");
        // Everything belongs to the user the cases run as.
        m_bReady = fs::is_fifo(m_folder / "a pipe");
        if (::geteuid() == 0) {
            m_bReady = ::lchown(m_folder.c_str(), PLAIN_USER, PLAIN_USER) == 0 && m_bReady;
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder))
                m_bReady = ::lchown(entry.path().c_str(), PLAIN_USER, PLAIN_USER) == 0 && m_bReady;
        }
        m_before = Listing();
    }
    ~CFileScene()
    {
        std::error_code ec;
        fs::permissions(m_folder / "locked", fs::perms(0755), ec);
        fs::permissions(m_folder / "read-only", fs::perms(0755), ec);
        fs::remove_all(m_folder, ec);
    }
    CFileScene(const CFileScene&) = delete;
    CFileScene& operator=(const CFileScene&) = delete;

    bool IsReady() const { return m_bReady; }
    // A name below the folder, or an absolute one as it stands.
    fs::path Path(const std::string& strName) const
    {
        return strName.starts_with('/') ? fs::path(strName) : m_folder / strName;
    }
    std::string Read(const std::string& strName) const
    {
        std::ifstream file(Path(strName), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Every name in the folder and its subfolders that root may list.
    std::set<std::string> Listing() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry :
             fs::recursive_directory_iterator(m_folder, fs::directory_options::skip_permission_denied))
            names.insert(entry.path().lexically_relative(m_folder).string());
        return names;
    }
    const std::set<std::string>& Before() const { return m_before; }

private:
    void Write(const std::string& strName, const std::string& strBytes, int nMode)
    {
        std::ofstream(Path(strName), std::ios::binary) << strBytes;
        fs::permissions(Path(strName), fs::perms(nMode));
    }

    fs::path m_folder;
    bool m_bReady = false;
    std::set<std::string> m_before;
};

// Runs the check as the plain user that owns the scene: root ignores file modes. Anyone else runs it as is.
std::string AsPlainUser(const std::function<std::string()>& check)
{
    if (::geteuid() != 0)
        return check();
    int fds[2];
    if (::pipe(fds) != 0)
        return "<no pipe>";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string strResult = "<cannot become nobody>";
        if (::setgroups(0, nullptr) == 0 && ::setgid(PLAIN_USER) == 0 && ::setuid(PLAIN_USER) == 0)
            strResult = check();
        const ssize_t nWritten = ::write(fds[1], strResult.data(), strResult.size());
        ::_exit(nWritten == static_cast<ssize_t>(strResult.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string strResult;
    char buffer[256];
    for (ssize_t n = 0; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        strResult.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    return strResult;
}

// 300 characters: longer than any one name may be.
const std::string LONG_NAME(300, 'n');
// 100 KB of names: longer than any path may be.
std::string HugePath()
{
    std::string strPath;
    while (strPath.size() < 100 * 1024)
        strPath += std::string(200, 'd') + "/";
    return strPath + "board";
}

struct FileCase {
    std::string strPath;   // below the scene's folder, or absolute
    const char* pszReason; // empty: opened
};

// What an open or a save says; "opened" when it succeeded.
std::string Outcome(const fs::path& path, bool bSave)
{
    CDocumentFile file;
    const bool bOpened = bSave ? file.OpenForSaving(path) : file.OpenForReading(path);
    if (bOpened != file.IsOpen() || bOpened != file.GetReason().empty())
        return "<inconsistent>";
    return bOpened ? (file.Close() ? "opened" : "<close failed>") : file.GetReason();
}

TEST(DocumentFileTest, OpeningTakesOnlyARegularFileAndSaysWhyNot)
{
    const FileCase cases[] = {
        {"empty", ""},
        {"notes", ""},
        {"link to notes", ""},
        {"no such file", "The file does not exist."},
        {"missing/board", "The folder does not exist."},
        {"notes/board", "The folder does not exist."},
        {"a folder", "It is a folder, not a file."},
        {"a pipe", "It is not a regular file."},
        {"/dev/null", "It is not a regular file."},
        {"unreadable", "Access is denied."},
        {"locked/notes", "Access is denied."},
        {LONG_NAME, "The file name is too long."},
        {HugePath(), "The file name is too long."},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.strPath.substr(0, 40));
        const CFileScene scene;
        ASSERT_TRUE(scene.IsReady());
        const std::string strExpected = *c.pszReason == '\0' ? "opened" : c.pszReason;
        EXPECT_EQ(AsPlainUser([&] { return Outcome(scene.Path(c.strPath), false); }), strExpected);
        // Nothing is created, nothing changes.
        EXPECT_EQ(scene.Listing(), scene.Before());
        EXPECT_EQ(scene.Read("notes"), USER_DATA);
    }
}

TEST(DocumentFileTest, SavingCreatesANewFileOrTakesAnEmptyOneAndNeverWritesOverData)
{
    struct SaveCase {
        FileCase file;
        const char* pszCreated; // a name the save adds to the folder
    };
    const SaveCase cases[] = {
        {{"Untitled", ""}, "Untitled"},
        {{"empty", ""}, nullptr},
        {{"link to empty", ""}, nullptr},
        {{"notes", HOLDS_DATA_TEXT.c_str()}, nullptr},
        {{"link to notes", HOLDS_DATA_TEXT.c_str()}, nullptr},
        {{"a folder", "It is a folder, not a file."}, nullptr},
        {{"a pipe", "It is not a regular file."}, nullptr},
        {{"/dev/null", "It is not a regular file."}, nullptr},
        {{"missing/Untitled", "The folder does not exist."}, nullptr},
        {{"read-only/Untitled", "Access is denied."}, nullptr},
        {{"read-only empty", "Access is denied."}, nullptr},
        {{"locked/Untitled", "Access is denied."}, nullptr},
        {{LONG_NAME, "The file name is too long."}, nullptr},
        {{HugePath(), "The file name is too long."}, nullptr},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.file.strPath.substr(0, 40));
        const CFileScene scene;
        ASSERT_TRUE(scene.IsReady());
        struct stat stBefore {};
        const bool bExisted = ::stat(scene.Path(c.file.strPath).c_str(), &stBefore) == 0;
        const std::string strExpected = *c.file.pszReason == '\0' ? "opened" : c.file.pszReason;
        EXPECT_EQ(AsPlainUser([&] { return Outcome(scene.Path(c.file.strPath), true); }), strExpected);

        std::set<std::string> expected = scene.Before();
        if (c.pszCreated)
            expected.insert(c.pszCreated);
        EXPECT_EQ(scene.Listing(), expected);
        EXPECT_EQ(scene.Read("notes"), USER_DATA);
        if (*c.file.pszReason == '\0') {
            // Saved: an empty regular file; one that was there is the same file, not a replacement.
            struct stat stAfter {};
            ASSERT_EQ(::stat(scene.Path(c.file.strPath).c_str(), &stAfter), 0);
            EXPECT_TRUE(S_ISREG(stAfter.st_mode));
            EXPECT_EQ(stAfter.st_size, 0);
            if (bExisted) {
                EXPECT_EQ(stAfter.st_ino, stBefore.st_ino);
            }
        }
    }
}

TEST(DocumentFileTest, OnlyAnEmptyRegularFileHoldsNoData)
{
    const CFileScene scene;
    ASSERT_TRUE(scene.IsReady());
    struct Case {
        const char* pszPath;
        bool bHoldsData;
    };
    const Case cases[] = {
        {"no such file", false}, {"empty", false},     {"link to empty", false}, {"notes", true},
        {"link to notes", true}, {"a folder", true},   {"a pipe", true},         {"/dev/null", true},
        {"unreadable", true},    {"missing/x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        EXPECT_EQ(HoldsData(scene.Path(c.pszPath)), c.bHoldsData);
    }
}

// The open file goes to the front end's own archive, which closes it.
TEST(DocumentFileTest, AnOpenFileIsHandedOverAndClosedByItsNewOwner)
{
    const CFileScene scene;
    ASSERT_TRUE(scene.IsReady());
    CDocumentFile file;
    ASSERT_TRUE(file.OpenForSaving(scene.Path("Untitled")));
    const int fd = file.Detach();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Detach(), -1);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    EXPECT_EQ(::close(fd), 0);
    EXPECT_EQ(scene.Read("Untitled"), "x");
    // Now it holds data, and another save refuses it.
    EXPECT_FALSE(file.OpenForSaving(scene.Path("Untitled")));
    EXPECT_EQ(file.GetReason(), HOLDS_DATA_TEXT);
}

// The name in a message: absolute and clean, and a very long one shortened in its middle, never inside a
// character, so the message stays narrow enough to read.
TEST(DocumentFileTest, ShownNamesAreAbsoluteAndShortenedInTheMiddle)
{
    const std::string strCurrent = fs::current_path().string();
    const std::string strLong = "/home/ann/" + std::string(100, 'x') + "/board.txt";
    const auto repeat = [](const char* psz, int nTimes) {
        std::string str;
        for (int i = 0; i < nTimes; ++i)
            str += psz;
        return str;
    };
    // 112 characters, the accented ones two bytes each.
    const std::string strAccented = "/home/" + repeat("\xc3\xa9", 100) +
                                    "/pi\xc3\xa8"
                                    "ce";
    struct Case {
        std::string strPath;
        std::string strShown;
    };
    const Case cases[] = {
        {"/home/ann/board.txt", "/home/ann/board.txt"},
        {"board.txt", strCurrent + "/board.txt"},
        {"/home/ann/./games/../board", "/home/ann/board"},
        {strLong, strLong.substr(0, 26) + "\xe2\x80\xa6" + strLong.substr(strLong.size() - 53)},
        {strAccented, "/home/" + repeat("\xc3\xa9", 20) + "\xe2\x80\xa6" + repeat("\xc3\xa9", 47) +
                          "/pi\xc3\xa8"
                          "ce"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strPath);
        EXPECT_EQ(ShownFileName(c.strPath), c.strShown);
    }
    EXPECT_EQ(CannotOpenText("/home/ann/b", "The file does not exist."),
              "Cannot open \"/home/ann/b\".\nThe file does not exist.");
    EXPECT_EQ(CannotSaveText(HugePath(), "The file name is too long.").size(),
              std::string("Cannot save \"\".\nThe file name is too long.").size() + 79 + 3);
}

} // namespace

#endif
