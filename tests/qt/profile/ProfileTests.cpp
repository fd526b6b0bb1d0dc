// Profile values: defaults, 32-bit round trips, damaged and unreadable files, permissions as a non-root user.
#include "Profile.h"
#include "ProfileStore.h"

#include "DropRoot.h"
#include "QtPrintTo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString SECTION = QStringLiteral("Settings");

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Each test gets a profile folder of its own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
        SetRegistryKey(QStringLiteral("Vessamor"));
    }

    QString ProfileFile() const { return m_dir.path() + QStringLiteral("/Vessamor/12Pommlet.conf"); }

    void WriteRaw(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/Vessamor")));
        QFile file(ProfileFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray ReadRaw() const
    {
        QFile file(ProfileFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ProfileTest, FirstStartWithNoProfileGivesTheDefaultsAndCreatesNoFile)
{
    EXPECT_EQ(ProfileFile(), GetProfileFileName());
    EXPECT_EQ(0u, GetProfileInt(SECTION, QStringLiteral("CompWin"), 0));
    EXPECT_EQ(0u, GetProfileInt(SECTION, QStringLiteral("HumaWin"), 0));
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_EQ(QStringLiteral("none"),
              GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File1"), QStringLiteral("none")));
    EXPECT_FALSE(QFile::exists(ProfileFile()));
}

TEST_F(ProfileTest, EveryThirtyTwoBitPatternRoundTripsAndLeavesTheOtherValues)
{
    struct Case {
        int nWritten;
        uint32_t nRead;
    };
    const Case cases[] = {
        {0, 0u}, {5000, 5000u}, {5001, 5001u}, {INT_MAX, 2147483647u}, {INT_MIN, 2147483648u}, {-1, 4294967295u},
    };
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("Speed"), 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWritten);
        ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("CompWin"), c.nWritten));
        EXPECT_EQ(c.nRead, GetProfileInt(SECTION, QStringLiteral("CompWin"), 77));
        // On disk at once, as the unsigned number.
        EXPECT_TRUE(ReadRaw().contains("CompWin=" + QByteArray::number(c.nRead)));
        EXPECT_EQ(2u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    }
}

TEST_F(ProfileTest, StoredTextIsReadAsAThirtyTwoBitNumberOrGivesTheDefault)
{
    constexpr uint32_t DEFAULT = 77;
    struct Case {
        const char* pszStored;
        uint32_t nRead;
    };
    const Case cases[] = {
        {"7", 7u},
        {" 42 ", 42u},
        {"4294967295", 4294967295u},
        {"-1", 4294967295u}, // a negative 32-bit number keeps its bit pattern
        {"-2147483648", 2147483648u},
        {"4294967296", DEFAULT}, // wider than 32 bits
        {"-2147483649", DEFAULT},
        {"99999999999999999999", DEFAULT},
        {"abc", DEFAULT},
        {"12abc", DEFAULT},
        {"0x10", DEFAULT},
        {"", DEFAULT},
        {"1, 2", DEFAULT},          // a list
        {"@ByteArray(7)", DEFAULT}, // binary
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStored);
        WriteRaw(QByteArray("[Settings]\nCompWin=") + c.pszStored + "\nHumaWin=3\n");
        // A fresh file name each time keeps QSettings' file cache out of the way.
        const QString strFile = ProfileFile();
        EXPECT_EQ(c.nRead, GetProfileInt(SECTION, QStringLiteral("CompWin"), static_cast<int>(DEFAULT)));
        EXPECT_EQ(3u, GetProfileInt(SECTION, QStringLiteral("HumaWin"), 0));
        ASSERT_TRUE(QFile::remove(strFile));
    }
}

TEST_F(ProfileTest, DamagedFileKeepsWhatCanBeReadAndTakesNewWrites)
{
    WriteRaw(QByteArray("\x01\x02\xff\xfe garbage\n[Settings]\nCompWin=7\n\x00\x9c\x11 more garbage\nSpeed=x\n", 60));
    EXPECT_EQ(7u, GetProfileInt(SECTION, QStringLiteral("CompWin"), 0));
    EXPECT_EQ(0u, GetProfileInt(SECTION, QStringLiteral("HumaWin"), 0));
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));

    EXPECT_TRUE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), 3));
    EXPECT_EQ(7u, GetProfileInt(SECTION, QStringLiteral("CompWin"), 0));
    EXPECT_EQ(3u, GetProfileInt(SECTION, QStringLiteral("HumaWin"), 0));
    EXPECT_TRUE(ReadRaw().contains("CompWin=7"));
    EXPECT_TRUE(ReadRaw().contains("HumaWin=3"));
}

TEST_F(ProfileTest, FileOfPureGarbageGivesDefaultsAndIsReplacedByTheNextWrite)
{
    QByteArray garbage;
    for (int i = 0; i < 512; ++i)
        garbage.append(static_cast<char>((i * 73 + 11) % 256));
    WriteRaw(garbage);
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_TRUE(WriteProfileInt(SECTION, QStringLiteral("Speed"), 0));
    EXPECT_EQ(0u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_TRUE(ReadRaw().contains("Speed=0"));
}

TEST_F(ProfileTest, ProfilePathThatIsADirectoryGivesDefaultsAndRefusesWrites)
{
    ASSERT_TRUE(QDir().mkpath(ProfileFile()));
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_FALSE(WriteProfileInt(SECTION, QStringLiteral("Speed"), 2));
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_TRUE(QFileInfo(ProfileFile()).isDir());
}

TEST_F(ProfileTest, StringsRoundTripAndASectionCanBeDeleted)
{
    const QString strList = QStringLiteral("Recent File List");
    ASSERT_TRUE(WriteProfileString(strList, QStringLiteral("File1"), QStringLiteral("/tmp/a b=c;d.pom")));
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("Speed"), 0));
    EXPECT_EQ(QStringLiteral("/tmp/a b=c;d.pom"), GetProfileString(strList, QStringLiteral("File1")));
    EXPECT_EQ(QStringLiteral("0"), GetProfileString(SECTION, QStringLiteral("Speed")));

    ASSERT_TRUE(DeleteProfileSection(strList));
    EXPECT_EQ(QString(), GetProfileString(strList, QStringLiteral("File1")));
    EXPECT_EQ(0u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
}

TEST_F(ProfileTest, WithoutARegistryKeyNothingIsReadOrWritten)
{
    SetRegistryKey(QString());
    EXPECT_FALSE(WriteProfileInt(SECTION, QStringLiteral("Speed"), 2));
    EXPECT_EQ(1u, GetProfileInt(SECTION, QStringLiteral("Speed"), 1));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

// One thread may take the lock again while it holds it (a write under a caller's lock takes it
// too); the last one to go lets it go, and then another copy may have it.
TEST_F(ProfileTest, TheLockNestsWithinOneThreadAndWritesTakeIt)
{
    {
        const CProfileLock outer(0);
        ASSERT_TRUE(outer.IsLocked());
        {
            const CProfileLock inner(0);
            EXPECT_TRUE(inner.IsLocked());
            EXPECT_TRUE(WriteProfileInt(SECTION, QStringLiteral("CompWin"), 4));
        }
        EXPECT_TRUE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), 5));
        // Another thread finds it taken and gives up when its wait is over.
        bool bOtherLocked = true;
        bool bOtherHeldElsewhere = false;
        std::thread other([&] {
            const CProfileLock lock(50);
            bOtherLocked = lock.IsLocked();
            bOtherHeldElsewhere = lock.IsHeldElsewhere();
        });
        other.join();
        EXPECT_FALSE(bOtherLocked);
        EXPECT_TRUE(bOtherHeldElsewhere);
    }
    std::thread other([] { EXPECT_TRUE(CProfileLock(0).IsLocked()); });
    other.join();
    EXPECT_EQ(4u, GetProfileInt(SECTION, QStringLiteral("CompWin"), 0));
    EXPECT_EQ(5u, GetProfileInt(SECTION, QStringLiteral("HumaWin"), 0));

    SetRegistryKey(QString());
    const CProfileLock none(0);
    EXPECT_FALSE(none.IsLocked());
    EXPECT_FALSE(none.IsHeldElsewhere());
}

// A link at the profile's path, wherever it leads (to itself, nowhere, a file), is never written over.
TEST_F(ProfileTest, ALinkAtTheProfilesPathIsNeverWrittenOver)
{
    const QString strTarget = m_dir.path() + QStringLiteral("/elsewhere.conf");
    {
        QFile target(strTarget);
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write("[Settings]\nCompWin=3\n");
    }
    for (const QString& strLeadsTo : {ProfileFile(), m_dir.path() + QStringLiteral("/nowhere"), strTarget}) {
        SCOPED_TRACE(strLeadsTo.toStdString());
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/Vessamor")));
        QFile::remove(ProfileFile());
        ASSERT_TRUE(QFile::link(strLeadsTo, ProfileFile()));
        EXPECT_FALSE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), 1));
        EXPECT_EQ(GetProfileWriteError(), QStringLiteral("it is a link"));
        EXPECT_EQ(QFileInfo(ProfileFile()).symLinkTarget(), QFileInfo(strLeadsTo).absoluteFilePath());
    }
    QFile target(strTarget);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("[Settings]\nCompWin=3\n"));
}

// The XDG rules: a relative XDG_CONFIG_HOME is ignored, and ~/.config stands.
TEST_F(ProfileTest, ARelativeConfigHomeIsIgnored)
{
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const QString strFile = GetProfileFileName();
    qputenv("HOME", home);
    EXPECT_EQ(strFile, m_dir.path() + QStringLiteral("/.config/Vessamor/12Pommlet.conf"));
}

// The store's lock waits as long as it is told, no longer: a win while another process holds it keeps the
// window for the short wait only. Held by a second process for the whole try.
TEST_F(ProfileTest, TheStoresLockHonoursTheWaitItIsGiven)
{
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/Vessamor")));
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
    holder.setProcessEnvironment(env);
    holder.start(QStringLiteral(POMMLET_PROFILE_PROBE), {QStringLiteral("hold")});
    QByteArray said;
    while (!said.contains("held") && holder.waitForReadyRead(10000))
        said += holder.readAllStandardOutput();
    ASSERT_TRUE(said.contains("held"));
    CProfileStore store;
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(store.Lock(STORE_LOCK_WAIT_MS));
    const qint64 nWaitedMs = waited.elapsed();
    EXPECT_EQ(store.GetLockError(), "") << "held elsewhere: worth another try";
    EXPECT_GE(nWaitedMs, 150);
    EXPECT_LT(nWaitedMs, 1500) << "the short wait was not honoured";
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_TRUE(store.Lock(STORE_LOCK_WAIT_MS));
    store.Unlock();
}

// The probe program, run in a config home of the test's choosing and, when we are root, as nobody:
// root ignores file modes, so a permission test run as root proves nothing.
class ProfileProbeTest : public ::testing::Test {
protected:
    static constexpr uid_t NOBODY = 65534;

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The probe, as nobody, must be able to reach the config home.
        ASSERT_EQ(0, ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755));
        m_strHome = m_dir.path() + QStringLiteral("/config");
        m_strFolder = m_strHome + QStringLiteral("/Vessamor");
        m_strFile = m_strFolder + QStringLiteral("/12Pommlet.conf");
        ASSERT_TRUE(QDir().mkpath(m_strHome));
    }

    void TearDown() override
    {
        // Give everything back so the temporary folder can be removed.
        for (const QString& strPath : {m_strHome, m_strFolder})
            ::chmod(QFile::encodeName(strPath).constData(), 0755);
        ::chmod(QFile::encodeName(m_strFile).constData(), 0644);
    }

    QStringList DropRootCommand() const { return ::DropRootCommand(QStringLiteral(POMMLET_PROFILE_PROBE)); }

    QString RunProbe(const QStringList& args, bool bDropRoot = true) const
    {
        QProcess probe;
        if (!StartProbe(probe, args, bDropRoot))
            return QStringLiteral("no-probe");
        return Result(probe);
    }
    // Starts the probe in the test's config home; false when it cannot be run as asked.
    bool StartProbe(QProcess& probe, const QStringList& args, bool bDropRoot = false) const
    {
        QStringList cmd = bDropRoot ? DropRootCommand() : QStringList{QStringLiteral(POMMLET_PROFILE_PROBE)};
        if (cmd.isEmpty())
            return false;
        probe.setProcessEnvironment(ProbeEnvironment());
        const QString strProgram = cmd.takeFirst();
        probe.start(strProgram, cmd + args);
        return true;
    }
    // What a probe printed once it has ended; a probe still running after 30 s hangs.
    static QString Result(QProcess& probe)
    {
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("probe-failed: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
    }
    QProcessEnvironment ProbeEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_strHome);
        env.insert(QStringLiteral("HOME"), m_dir.path());
        return env;
    }

    QString Get(const char* pszEntry, int nDefault) const
    {
        return RunProbe(
            {QStringLiteral("get"), QStringLiteral("Settings"), QLatin1String(pszEntry), QString::number(nDefault)});
    }
    QString Put(const char* pszEntry, int nValue) const
    {
        return RunProbe(
            {QStringLiteral("put"), QStringLiteral("Settings"), QLatin1String(pszEntry), QString::number(nValue)});
    }

    void WriteFile(const QByteArray& bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(m_strFolder));
        QFile file(m_strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray ReadFile() const
    {
        QFile file(m_strFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Hands a path to the user the probe runs as; without root the probe already runs as its owner.
    static void ChangeOwner(const QString& strPath, uid_t nUser)
    {
        if (::geteuid() == 0) {
            ASSERT_EQ(0, ::chown(QFile::encodeName(strPath).constData(), nUser, nUser));
        }
    }
    static void ChangeMode(const QString& strPath, mode_t nMode)
    {
        ASSERT_EQ(0, ::chmod(QFile::encodeName(strPath).constData(), nMode));
    }

    QTemporaryDir m_dir;
    QString m_strHome;
    QString m_strFolder;
    QString m_strFile;
};

TEST_F(ProfileProbeTest, ProfileLivesUnderTheXdgConfigHome)
{
    EXPECT_EQ(m_strFile, RunProbe({QStringLiteral("file")}, false));
    EXPECT_EQ(QStringLiteral("ok"),
              RunProbe({QStringLiteral("put"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("-1")}, false));
    EXPECT_EQ(QByteArray("[Settings]\nHumaWin=4294967295\n"), ReadFile());
    EXPECT_EQ(QStringLiteral("4294967295"),
              RunProbe({QStringLiteral("get"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("0")}, false));
}

TEST_F(ProfileProbeTest, UnreadableProfileGivesDefaultsAndIsNotOverwritten)
{
    if (DropRootCommand().isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    const QByteArray earlier("[Settings]\nCompWin=7\nSpeed=2\n");
    WriteFile(earlier);
    ChangeOwner(m_strHome, NOBODY);
    ChangeOwner(m_strFolder, NOBODY);
    ChangeOwner(m_strFile, NOBODY);
    ChangeMode(m_strFile, 0);

    EXPECT_EQ(QStringLiteral("0"), Get("CompWin", 0));
    EXPECT_EQ(QStringLiteral("1"), Get("Speed", 1));
    EXPECT_EQ(QStringLiteral("failed"), Put("CompWin", 8));
    ChangeMode(m_strFile, 0600); // readable again, for this check only
    EXPECT_EQ(earlier, ReadFile());
}

TEST_F(ProfileProbeTest, UnwritableFolderRefusesWritesAndKeepsEarlierValues)
{
    if (DropRootCommand().isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    // No profile yet, in a config home the user cannot write.
    ChangeMode(m_strHome, 0555);
    EXPECT_EQ(QStringLiteral("1"), Get("Speed", 1));
    EXPECT_EQ(QStringLiteral("failed"), Put("Speed", 2));
    EXPECT_FALSE(QFileInfo::exists(m_strFolder));

    // A readable profile in a folder the user cannot write.
    ChangeMode(m_strHome, 0755);
    const QByteArray earlier("[Settings]\nCompWin=7\n");
    WriteFile(earlier);
    ChangeMode(m_strFile, 0644);
    ChangeMode(m_strFolder, 0555);
    EXPECT_EQ(QStringLiteral("7"), Get("CompWin", 0));
    EXPECT_EQ(QStringLiteral("failed"), Put("CompWin", 8));
    EXPECT_EQ(QStringLiteral("7"), Get("CompWin", 0));
    EXPECT_EQ(earlier, ReadFile());
}

TEST_F(ProfileProbeTest, ProfilePathThatIsADirectoryDoesNotStopTheProgram)
{
    if (DropRootCommand().isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    ASSERT_TRUE(QDir().mkpath(m_strFile));
    ChangeOwner(m_strHome, NOBODY);
    ChangeOwner(m_strFolder, NOBODY);
    ChangeOwner(m_strFile, NOBODY);
    EXPECT_EQ(QStringLiteral("0"), Get("HumaWin", 0));
    EXPECT_EQ(QStringLiteral("failed"), Put("HumaWin", 1));
    EXPECT_TRUE(QFileInfo(m_strFile).isDir());
}

TEST_F(ProfileProbeTest, WritableProfileWorksForTheNonRootUser)
{
    if (DropRootCommand().isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    // The same user and folders as above, only writable: shows the refusals come from the modes.
    ChangeOwner(m_strHome, NOBODY);
    EXPECT_EQ(QStringLiteral("ok"), Put("CompWin", 5001));
    EXPECT_EQ(QStringLiteral("5001"), Get("CompWin", 0));
}

// Two copies adding wins to one tally at the same moment: each read and the write after it are
// locked against the other copy, so no addition is lost.
TEST_F(ProfileProbeTest, TwoCopiesAddingAtOnceLoseNothing)
{
    constexpr int TIMES = 150;
    ASSERT_EQ(QStringLiteral("ok"), RunProbe({QStringLiteral("put"), QStringLiteral("Settings"),
                                              QStringLiteral("HumaWin"), QStringLiteral("0")},
                                             false));
    QProcess copies[2];
    for (QProcess& copy : copies) {
        ASSERT_TRUE(StartProbe(copy, {QStringLiteral("add"), QStringLiteral("Settings"), QStringLiteral("HumaWin"),
                                      QString::number(TIMES)}));
    }
    for (QProcess& copy : copies) {
        ASSERT_TRUE(copy.waitForFinished(120000));
        EXPECT_EQ(QByteArray("ok\n"), copy.readAllStandardOutput());
    }
    EXPECT_EQ(QString::number(2 * TIMES), RunProbe({QStringLiteral("get"), QStringLiteral("Settings"),
                                                    QStringLiteral("HumaWin"), QStringLiteral("0")},
                                                   false));
}

// What is at the profile's path is no profile: a FIFO (opening it would block for ever), a device, a
// file far larger than any profile. Reads give the defaults at once and nothing is written over it.
TEST_F(ProfileProbeTest, FifoDeviceOrHugeFileAtTheProfilePathIsNeverReadNorReplaced)
{
    ASSERT_TRUE(QDir().mkpath(m_strFolder));
    struct Case {
        const char* pszName;
        std::function<void()> make;
        QString strWhy;
    };
    const Case cases[] = {
        {"fifo", [this] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(m_strFile).constData(), 0666)); },
         QStringLiteral("it is not a regular file")},
        {"device", [this] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), m_strFile)); },
         QStringLiteral("it is a link")},
        {"huge",
         [this] {
             QFile file(m_strFile);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[Settings]\nCompWin=9\n");
             ASSERT_TRUE(file.resize(2 * MAX_PROFILE_SIZE)); // sparse: no disk taken
         },
         QStringLiteral("it is larger than 1 MiB")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile::remove(m_strFile);
        c.make();
        const QFileInfo before(m_strFile);
        EXPECT_EQ(QStringLiteral("4"), Get("CompWin", 4));
        EXPECT_EQ(c.strWhy, RunProbe({QStringLiteral("tell"), QStringLiteral("Settings"), QStringLiteral("CompWin"),
                                      QStringLiteral("5")},
                                     false));
        const QFileInfo after(m_strFile);
        EXPECT_EQ(before.isFile(), after.isFile());
        EXPECT_EQ(before.size(), after.size());
    }
}

// Why a write failed is told in the user's terms; run as a user whom the file modes bind.
TEST_F(ProfileProbeTest, AFailedWriteSaysWhy)
{
    if (DropRootCommand().isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    WriteFile("[Settings]\nCompWin=7\n");
    ChangeOwner(m_strFolder, NOBODY);
    ChangeOwner(m_strFile, NOBODY);
    ChangeMode(m_strFile, 0444);
    const QStringList tell{QStringLiteral("tell"), QStringLiteral("Settings"), QStringLiteral("CompWin"),
                           QStringLiteral("8")};
    EXPECT_EQ(QStringLiteral("Permission denied"), RunProbe(tell));
    ChangeMode(m_strFile, 0644);
    EXPECT_EQ(QStringLiteral("ok"), RunProbe(tell));
}

// A lock file left by a copy that was killed in the middle of a write never blocks a later one.
TEST_F(ProfileProbeTest, StaleLockFileOfADeadCopyNeverBlocks)
{
    WriteFile("[Settings]\nCompWin=7\n");
    // A process id that is surely gone: a child that has been waited for.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 nDeadPid = gone.processId() > 0 ? gone.processId() : 999999;
    QFile lock(m_strFile + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(nDeadPid) + "\n12Pommlet\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_EQ(QStringLiteral("7"), RunProbe({QStringLiteral("get"), QStringLiteral("Settings"),
                                             QStringLiteral("CompWin"), QStringLiteral("0")},
                                            false));
    EXPECT_EQ(QStringLiteral("ok"), RunProbe({QStringLiteral("put"), QStringLiteral("Settings"),
                                              QStringLiteral("CompWin"), QStringLiteral("8")},
                                             false));
    EXPECT_EQ(QStringLiteral("8"), Get("CompWin", 0));
    EXPECT_FALSE(QFileInfo::exists(m_strFile + QStringLiteral(".lock")));
}

// Holders of the profile lock: the flock tool on the profile's folder, and a copy stopped in the
// middle of its write (it holds the settings library's own lock file as well). While either holds
// it, a write fails once its wait is over and the file is left as it was; a copy waiting for the
// lock gets it as soon as the holder lets go.
TEST_F(ProfileProbeTest, AWriteNeverWaitsForEverForALockHeldElsewhere)
{
    const QByteArray earlier("[Settings]\nCompWin=7\n");
    WriteFile(earlier);
    struct Holder {
        const char* pszName;
        QString strProgram;
        QStringList args;
    };
    const Holder holders[] = {
        {"flock on the folder",
         QStringLiteral("flock"),
         {m_strFolder, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; exec cat")}},
        {"a copy stopped inside its write", QStringLiteral(POMMLET_PROFILE_PROBE), {QStringLiteral("hold")}},
    };
    for (const Holder& h : holders) {
        SCOPED_TRACE(h.pszName);
        QProcess holder;
        holder.setProcessEnvironment(ProbeEnvironment());
        holder.start(h.strProgram, h.args);
        QByteArray said;
        while (!said.contains("held") && holder.waitForReadyRead(10000))
            said += holder.readAllStandardOutput();
        ASSERT_TRUE(said.contains("held")) << holder.readAllStandardError().toStdString();

        EXPECT_EQ(QStringLiteral("busy"), RunProbe({QStringLiteral("lock"), QStringLiteral("100")}, false));
        EXPECT_EQ(QStringLiteral("another copy of the game kept it locked"),
                  RunProbe({QStringLiteral("tell"), SECTION, QStringLiteral("CompWin"), QStringLiteral("8")}, false));
        EXPECT_EQ(earlier, ReadFile());

        QProcess waiter;
        ASSERT_TRUE(StartProbe(waiter, {QStringLiteral("lock"), QStringLiteral("60000")}));
        ASSERT_TRUE(waiter.waitForStarted());
        holder.closeWriteChannel();
        EXPECT_TRUE(holder.waitForFinished(10000));
        EXPECT_EQ(QStringLiteral("locked"), Result(waiter));
    }
    EXPECT_EQ(QStringLiteral("ok"),
              RunProbe({QStringLiteral("tell"), SECTION, QStringLiteral("CompWin"), QStringLiteral("8")}, false));
    EXPECT_EQ(QStringLiteral("8"),
              RunProbe({QStringLiteral("get"), SECTION, QStringLiteral("CompWin"), QStringLiteral("0")}, false));
}

// The settings library's lock file is something it cannot take or clear: the write fails at once
// and says why, and what is there stays as it was.
TEST_F(ProfileProbeTest, AnOddLockFileMakesTheWriteFailInsteadOfHanging)
{
    const QString strLock = m_strFile + QStringLiteral(".lock");
    const QString strOdd = QStringLiteral("its lock file 12Pommlet.conf.lock is not a regular file");
    struct Case {
        const char* pszName;
        std::function<void()> make;
        bool bAsNobody; // in a folder only root could write
        QString strWhy;
    };
    const Case cases[] = {
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(strLock)); }, false, strOdd},
        {"dangling link", [&] { ASSERT_TRUE(QFile::link(m_strFolder + QStringLiteral("/gone"), strLock)); }, false,
         strOdd},
        {"fifo", [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(strLock).constData(), 0666)); }, false, strOdd},
        {"stale lock in a read-only folder",
         [&] {
             QFile lock(strLock);
             ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
             lock.write("999999\n12Pommlet\nelsewhere\n");
             lock.close();
             ChangeOwner(m_strFolder, NOBODY);
             ChangeOwner(m_strFile, NOBODY);
             ChangeMode(m_strFolder, 0555);
         },
         true, QStringLiteral("its old lock file 12Pommlet.conf.lock cannot be removed: Permission denied")},
    };
    const QByteArray earlier("[Settings]\nCompWin=7\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        if (c.bAsNobody && DropRootCommand().isEmpty())
            continue; // neither setpriv nor runuser can drop root here
        ::chmod(QFile::encodeName(m_strFolder).constData(), 0755);
        QDir(m_strFolder).removeRecursively();
        WriteFile(earlier);
        c.make();
        const QFileInfo before(strLock);
        EXPECT_EQ(c.strWhy, RunProbe({QStringLiteral("tell"), SECTION, QStringLiteral("CompWin"), QStringLiteral("8")},
                                     c.bAsNobody));
        EXPECT_EQ(earlier, ReadFile());
        const QFileInfo after(strLock);
        EXPECT_EQ(before.isDir(), after.isDir());
        EXPECT_EQ(before.isSymLink(), after.isSymLink());
        EXPECT_EQ(before.isFile(), after.isFile());
    }
}

// A copy killed between making the settings library's temporary file and renaming it over the
// profile leaves the temporary file behind: the next write clears it, and nothing else.
TEST_F(ProfileProbeTest, TheNextWriteClearsATemporaryFileLeftByAKilledCopy)
{
    WriteFile("[Settings]\nCompWin=7\n");
    const QString strLeft = m_strFile + QStringLiteral(".qRxTbW");
    const QStringList kept{m_strFile + QStringLiteral(".backup"), m_strFile + QStringLiteral(".AbCd12"),
                           m_strFolder + QStringLiteral("/notes.qRxTbW")};
    const QStringList made = QStringList(kept) << strLeft;
    for (const QString& strPath : made) {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nCompWin=");
    }
    EXPECT_EQ(QStringLiteral("ok"),
              RunProbe({QStringLiteral("tell"), SECTION, QStringLiteral("CompWin"), QStringLiteral("8")}, false));
    EXPECT_FALSE(QFileInfo::exists(strLeft));
    for (const QString& strPath : kept)
        EXPECT_TRUE(QFileInfo::exists(strPath)) << strPath.toStdString();
    EXPECT_EQ(QStringLiteral("8"),
              RunProbe({QStringLiteral("get"), SECTION, QStringLiteral("CompWin"), QStringLiteral("0")}, false));
}

// Only the profile itself is read: nothing the settings library would otherwise look at beside it
// (the maker's own file, a file it names to find its folder) is opened, whatever is there.
TEST_F(ProfileProbeTest, OnlyTheProfileItselfIsRead)
{
    const QString strMakerFile = m_strHome + QStringLiteral("/Vessamor.conf");
    const QString strWhereFile = m_strHome + QStringLiteral("/.12Pommlet-where.conf");
    struct Case {
        const char* pszName;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"fifo as the maker's file",
         [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(strMakerFile).constData(), 0666)); }},
        {"fifo beside the maker's folder",
         [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(strWhereFile).constData(), 0666)); }},
        {"a speed in the maker's file",
         [&] {
             QFile file(strMakerFile);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("[Settings]\nSpeed=2\nCompWin=9\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QFile::remove(strMakerFile);
        QFile::remove(strWhereFile);
        QDir(m_strFolder).removeRecursively();
        c.make();
        EXPECT_EQ(QStringLiteral("1"),
                  RunProbe({QStringLiteral("get"), SECTION, QStringLiteral("Speed"), QStringLiteral("1")}, false));
        EXPECT_EQ(QStringLiteral("ok"),
                  RunProbe({QStringLiteral("put"), SECTION, QStringLiteral("CompWin"), QStringLiteral("3")}, false));
        EXPECT_EQ(QStringLiteral("3"),
                  RunProbe({QStringLiteral("get"), SECTION, QStringLiteral("CompWin"), QStringLiteral("0")}, false));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own profile, even for a test that forgets to choose one.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
