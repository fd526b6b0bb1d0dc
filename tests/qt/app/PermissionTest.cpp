// The file keys against file modes, run as a user without root's privileges (root ignores file modes).
#include "AppFixture.h"
#include "DropRoot.h"

#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets up files and folders with chosen owners and modes, then starts a separate probe program
// through a command that drops root, and compares what it prints with the expected text. The test
// process keeps its own rights, so it can prepare the files beforehand and inspect them
// afterwards. Each test must set its modes before it calls Probe, because the probe meets the
// files as they stand at that moment.
constexpr uid_t NOBODY = 65534;

class PermissionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Skipping here keeps the test bodies from running, so Probe can take the first word of
        // the command without checking for an empty list.
        if (DropRootCommand().isEmpty())
            GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
        // The probe, as nobody, reaches everything below; its profile is its own.
        ASSERT_EQ(0, ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755));
        m_strHome = m_dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(m_strHome));
        // The probe must be able to write its profile under this folder, while the files folder
        // keeps its owner and stays read-only to others.
        ChangeOwner(m_strHome, NOBODY);
        m_strFiles = m_dir.filePath(QStringLiteral("files"));
        ASSERT_TRUE(QDir().mkpath(m_strFiles));
        ChangeMode(m_strFiles, 0755);
    }

    static QStringList DropRootCommand() { return ::DropRootCommand(QStringLiteral(FILE_KEYS_PROBE)); }

    // The probe's report: its message boxes and the document's path afterwards.
    QString Probe(const char* pszKey, const QString& strPath) const
    {
        // The first word is the program to start; the remaining words, the key and the path become
        // its arguments, in that order.
        QStringList cmd = DropRootCommand();
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_strHome + QStringLiteral("/config"));
        env.insert(QStringLiteral("HOME"), m_strHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_strHome);
        probe.setProcessEnvironment(env);
        probe.setWorkingDirectory(m_strHome);
        const QString strProgram = cmd.takeFirst();
        probe.start(strProgram, cmd << QLatin1String(pszKey) << strPath);
        // A timeout of 60 seconds, a crash or a nonzero exit code yields a text that matches no
        // expected report, so the comparison fails and shows the probe's error output.
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return QStringLiteral("probe failed: ") + QString::fromLocal8Bit(probe.readAllStandardError());
        return QString::fromLocal8Bit(probe.readAllStandardOutput());
    }

    QString File(const QString& strName) const { return m_strFiles + QLatin1Char('/') + strName; }
    static void ChangeOwner(const QString& strPath, uid_t nUser)
    {
        ASSERT_EQ(0, ::chown(QFile::encodeName(strPath).constData(), nUser, nUser));
    }
    // A failed assertion in these void helpers leaves only the helper: the test is marked failed
    // but runs on.
    static void ChangeMode(const QString& strPath, mode_t nMode)
    {
        ASSERT_EQ(0, ::chmod(QFile::encodeName(strPath).constData(), nMode));
    }
    static void Write(const QString& strPath, const QByteArray& bytes, mode_t nMode)
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // Set last and explicitly, so the final mode does not depend on the umask.
        ChangeMode(strPath, nMode);
    }
    static QByteArray Read(const QString& strPath)
    {
        QFile file(strPath);
        // The marker tells a file that cannot be opened from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QTemporaryDir m_dir;
    QString m_strHome;
    QString m_strFiles;
};

TEST_F(PermissionTest, OpeningAFileTheUserMayNotReadIsRefusedWithAReason)
{
    const QString strFile = File(QStringLiteral("secret"));
    Write(strFile, QByteArray("root's"), 0600);
    EXPECT_EQ(Probe("open", strFile),
              QStringLiteral("message: Cannot open \"%1\". | Access is denied.\ndocument: \n").arg(strFile));
    EXPECT_EQ(Read(strFile), QByteArray("root's"));
}

TEST_F(PermissionTest, SavingWhereTheUserMayNotWriteIsRefusedAndCreatesNothing)
{
    const QString strEmpty = File(QStringLiteral("empty"));
    // Mode 0644 lets the other user read this file but not write it, and the folder's 0755
    // likewise bars new entries.
    Write(strEmpty, QByteArray(), 0644);
    struct Case {
        const char* pszName;
        QString strPath;
    };
    const Case cases[] = {
        {"new file in a folder of root's", File(QStringLiteral("Untitled"))},
        {"empty file of root's", strEmpty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Probe("save", c.strPath),
                  QStringLiteral("message: Cannot save \"%1\". | Access is denied.\ndocument: \n").arg(c.strPath));
        // Checked after each case: the refused save left no new file behind and did not remove the
        // existing one.
        EXPECT_EQ(QDir(m_strFiles).entryList(QDir::Files), QStringList{QStringLiteral("empty")});
    }
}

TEST_F(PermissionTest, SavingWorksForTheSameUserWhereTheModesAllowIt)
{
    // The same user, probe and folder, only writable: shows the refusals above come from the modes.
    ChangeOwner(m_strFiles, NOBODY);
    const QString strFile = File(QStringLiteral("Untitled"));
    // The report has no message line here, so a save that succeeds must also show no message box.
    EXPECT_EQ(Probe("save", strFile), QStringLiteral("document: %1\n").arg(strFile));
    EXPECT_TRUE(QFileInfo(strFile).isFile());
    EXPECT_EQ(QFileInfo(strFile).size(), 0);
}

} // namespace
