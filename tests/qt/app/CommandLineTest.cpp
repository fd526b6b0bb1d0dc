// The command line: how arguments are read, and the real program answering them.
#include "AppFixture.h"
#include "PdfPage.h"
#include "DropRoot.h"
#include "SmallTmpfs.h"

#include "HowToPlayDlg.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

#include <QPrinterInfo>
#include <QProcess>
#include <QtTest/QTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The Windows resource script made from the version record.
TEST(VersionRecordTest, WindowsResourceScriptCarriesTheVersionRecord)
{
    const QByteArray rc = [] {
        QFile file(QStringLiteral(POMMLET_RC_FILE));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(rc.isEmpty());
    const char* const lines[] = {
        " FILEVERSION 1,0,2,0\n",
        " PRODUCTVERSION 1,0,2,0\n",
        "BLOCK \"040904b0\"",
        "VALUE \"Comments\", \"12 Pommlet Puzzle\\0\"",
        "VALUE \"CompanyName\", \"Vessamor\\0\"",
        "VALUE \"FileDescription\", \"12 Pommlet Application\\0\"",
        "VALUE \"FileVersion\", \"1, 0, 2, 0\\0\"",
        "VALUE \"InternalName\", \"12Pommlet\\0\"",
        "VALUE \"LegalTrademarks\", \"\\0\"",
        "VALUE \"OriginalFilename\", \"12Pommlet.exe\\0\"",
        "VALUE \"PrivateBuild\", \"\\0\"",
        "VALUE \"ProductName\", \"12 Pommlet Application\\0\"",
        "VALUE \"ProductVersion\", \"1, 0, 2, 0\\0\"",
        "VALUE \"Translation\", 0x0409, 0x04b0",
    };
    for (const char* pszLine : lines)
        EXPECT_TRUE(rc.contains(pszLine)) << pszLine;
    EXPECT_FALSE(rc.contains('@')) << "a field was left unfilled";
}

// The real program, in a home of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_runtime.isValid());
    }

    struct CRun {
        int nExit = -1;
        QString strOut;
        QString strErr;
    };

    // bDisplay false: the xcb platform with no display, or strPlatform when given. strProgram runs
    // in place of the game (a shell or setpriv that starts it).
    CRun Run(const QStringList& args, bool bDisplay = true, const QString& strPlatform = QString(),
             const QString& strProgram = QStringLiteral(POMMLET_BINARY)) const
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        // A runtime folder of its own keeps Qt's warning about a missing one off standard error.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        if (bDisplay) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            // No display at all: the program must answer before Qt would look for one.
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), strPlatform.isEmpty() ? QStringLiteral("xcb") : strPlatform);
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(m_dir.path());
        program.start(strProgram, args);
        CRun run;
        if (!program.waitForFinished(60000)) {
            program.kill();
            program.waitForFinished();
            run.strErr = QStringLiteral("<did not end>");
            return run;
        }
        run.nExit = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.strOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        run.strErr = QString::fromLocal8Bit(program.readAllStandardError());
        return run;
    }

    QString Path(const QString& strName) const { return m_dir.filePath(strName); }
    QString ProfileFile() const { return m_dir.filePath(QStringLiteral("config/Vessamor/12Pommlet.conf")); }
    QString ProfileText() const
    {
        QFile file(ProfileFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;
};

TEST_F(ProgramTest, HelpVersionAndMistakesAreAnsweredWithoutADisplayOrAProfile)
{
    struct Case {
        QStringList args;
        int nExit;
        const char* pszOut; // the start of standard output
        const char* pszErr; // the start of standard error
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage: 12Pommlet [FILE]\n", ""},
        {{"/?"}, 0, "Usage: 12Pommlet [FILE]\n", ""},
        {{"--version"}, 0, "12Pommlet 1.0.2.0\n", ""},
        {{"--bogus"}, 2, "", "12Pommlet: unknown option '--bogus'\nTry '12Pommlet --help' for more information.\n"},
        {{"--print"}, 2, "", "12Pommlet: '--print' needs a file name\n"},
        {{"one", "two"}, 2, "", "12Pommlet: only one file can be given"},
        {{"--screenshot="}, 2, "", "12Pommlet: '--screenshot' needs a file name\n"},
        {{"--screenshot", ""}, 2, "", "12Pommlet: '--screenshot' needs a file name\n"},
        // Qt would take -platform without its value for nothing and start on the default platform.
        {{"-platform"}, 2, "", "12Pommlet: '-platform' needs a value\n"},
        {{"-platform", "offscreen", "--help"}, 0, "Usage: 12Pommlet [FILE]\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const CRun run = Run(c.args, false);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr.toStdString();
        // Nothing at all where nothing is expected.
        if (*c.pszOut == '\0') {
            EXPECT_TRUE(run.strOut.isEmpty()) << run.strOut.toStdString();
        } else {
            EXPECT_TRUE(run.strOut.startsWith(QLatin1String(c.pszOut))) << run.strOut.toStdString();
        }
        if (*c.pszErr == '\0') {
            EXPECT_TRUE(run.strErr.isEmpty()) << run.strErr.toStdString();
        } else {
            EXPECT_TRUE(run.strErr.startsWith(QLatin1String(c.pszErr))) << run.strErr.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(ProfileFile()));
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The words of a manual page's line as a reader sees them: a font macro's arguments (split at spaces
// outside quotes) joined, by a space for one font (.B, .I), directly for alternating fonts (.BI, .RI, ...);
// font changes dropped, "\-" as "-".
QString RoffText(const QString& strLine)
{
    QString strText = strLine;
    if (strLine.startsWith(QLatin1Char('.'))) {
        const QString strMacro = strLine.section(QLatin1Char(' '), 0, 0);
        QStringList args{QString()};
        bool bQuoted = false;
        for (const QChar ch : strLine.mid(strMacro.size() + 1)) {
            if (ch == QLatin1Char('"'))
                bQuoted = !bQuoted;
            else if (ch == QLatin1Char(' ') && !bQuoted)
                args << QString();
            else
                args.back() += ch;
        }
        strText = args.join(strMacro.size() == 2 ? QStringLiteral(" ") : QString());
    }
    strText.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    strText.replace(QLatin1String("\\-"), QLatin1String("-"));
    return strText;
}

// The lines of a manual page's section, from its .SH line to the next.
QStringList Section(const QStringList& page, const QString& strTitle)
{
    const qsizetype nStart = page.indexOf(QStringLiteral(".SH ") + strTitle);
    if (nStart < 0)
        return {};
    QStringList lines;
    for (qsizetype i = nStart + 1; i < page.size() && !page[i].startsWith(QLatin1String(".SH ")); ++i)
        lines << page[i];
    return lines;
}

// --help and the manual page show the same forms of the command line and explain the same options.
TEST_F(ProgramTest, ManualPageShowsTheUsageOfHelp)
{
    const CRun run = Run({QStringLiteral("--help")}, false);
    ASSERT_EQ(run.nExit, 0);
    const QStringList help = run.strOut.split(QLatin1Char('\n'));
    QStringList helpForms;
    for (const QString& strLine : help) {
        if (strLine.isEmpty())
            break;
        helpForms << strLine.mid(QStringLiteral("Usage: ").size());
    }
    // The options' names stand in the first column, before two spaces or alone on their line.
    QStringList helpOptions;
    for (const QString& strLine : help)
        if (strLine.startsWith(QLatin1String("  ")) && !strLine.startsWith(QLatin1String("   ")))
            helpOptions << strLine.trimmed().section(QStringLiteral("  "), 0, 0);
    EXPECT_TRUE(helpForms.contains(QStringLiteral("12Pommlet --screenshot PNG")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("\nQt's own options, such as -platform offscreen")));

    QFile file(QStringLiteral(POMMLET_MAN_PAGE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList page = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList manForms;
    for (const QString& strLine : Section(page, QStringLiteral("SYNOPSIS"))) {
        if (strLine.startsWith(QLatin1String(".SY ")))
            manForms << RoffText(strLine);
        else if (!strLine.startsWith(QLatin1String(".YS")) && !manForms.isEmpty())
            manForms.back() += QLatin1Char(' ') + RoffText(strLine);
    }
    QStringList manOptions;
    const QStringList options = Section(page, QStringLiteral("OPTIONS"));
    for (qsizetype i = 0; i + 1 < options.size(); ++i)
        if (options[i] == QLatin1String(".TP"))
            manOptions << RoffText(options[i + 1]);
    EXPECT_EQ(manForms, helpForms);
    EXPECT_TRUE(manForms.contains(QStringLiteral("12Pommlet --print FILE | /p FILE")));
    EXPECT_EQ(manOptions, helpOptions);
    EXPECT_FALSE(Section(page, QStringLiteral("SEE ALSO")).isEmpty());
}

// The copyright line is written once, in the version record: How to play and --version show that
// one text, the record's "LegalCopyright" carries it too.
TEST_F(ProgramTest, EveryPlaceShowsTheOneCopyrightLine)
{
    const QString strCopyright = QStringLiteral("Copyright (C) 2026 Vessamor");

    const CRun run = Run({QStringLiteral("--version")}, false);
    EXPECT_EQ(0, run.nExit);
    EXPECT_TRUE(run.strOut.split(QLatin1Char('\n')).contains(strCopyright)) << run.strOut.toStdString();

    CHowToPlayDlg dlg;
    QStringList copyrights;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        if (pLabel->text().contains(QLatin1String("Copyright")))
            copyrights << pLabel->text();
    }
    EXPECT_EQ(QStringList{strCopyright}, copyrights);

    QFile rc(QStringLiteral(POMMLET_RC_FILE));
    ASSERT_TRUE(rc.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rc.readAll().contains("VALUE \"LegalCopyright\", \"Copyright (C) 2026 Vessamor\\0\""));
}

TEST_F(ProgramTest, PrintRequestWithoutAPrinterWritesThePageToANewPdfNextToTheFileAndEnds)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is needed to read the page back";
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here: the page would go to paper";
    const QString strFile = Path(QStringLiteral("board.txt"));
    {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    struct Case {
        const char* pszOption;
        const char* pszPdf;
    };
    for (const Case& c : {Case{"--print", "board.pdf"}, Case{"/p", "board-2.pdf"}}) {
        SCOPED_TRACE(c.pszOption);
        const CRun run = Run({QLatin1String(c.pszOption), strFile});
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        EXPECT_EQ(run.strOut, QStringLiteral("12Pommlet: no printer is installed; the page went to the PDF file %1\n")
                                  .arg(Path(QLatin1String(c.pszPdf))));
        const QImage page = RenderPdfPage(Path(QLatin1String(c.pszPdf)), 1200, QRect(0, 0, 900, 800));
        ASSERT_FALSE(page.isNull());
        const CPageMarks marks = FindMarks(page, qRgb(50, 130, 50));
        EXPECT_EQ(marks.rcInk.size(), QSize(480, 392));
        EXPECT_EQ(marks.nOffColour, 0);
        EXPECT_EQ(PdfPageCount(Path(QLatin1String(c.pszPdf))), 1);
    }
    // The printed file was opened as a document: its name is in the recent-file list, its bytes unchanged.
    EXPECT_TRUE(ProfileText().contains(QStringLiteral("File1=") + strFile)) << ProfileText().toStdString();
    QFile file(strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("kept"));
}

// A full disk: the page cannot be written, so the print fails, says why and leaves no empty PDF.
TEST_F(ProgramTest, PrintRequestOntoAFullDiskFailsAndLeavesNoPdf)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed here: the page would go to paper";
    const CSmallTmpfs disk;
    if (!disk.IsMounted())
        GTEST_SKIP() << "mounting a small tmpfs is not permitted here (needs root)";
    const QString strFile = disk.Path(QStringLiteral("game"));
    {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(disk.Fill());
    const CRun run = Run({QStringLiteral("--print"), strFile});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strOut.isEmpty()) << run.strOut.toStdString();
    EXPECT_EQ(run.strErr, QStringLiteral("12Pommlet: Cannot print to \"%1\": No space left on device.\n")
                              .arg(disk.Path(QStringLiteral("game.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(disk.Path(QStringLiteral("game.pdf"))));
}

// Without a display, or with a platform that cannot start, one line says so and the status is 1.
TEST_F(ProgramTest, NoDisplayIsOneLineAndExitStatusOne)
{
    struct Case {
        const char* pszPlatform;
        const char* pszErr;
    };
    const Case cases[] = {
        {"xcb", "12Pommlet: cannot open the display \"\" with the \"xcb\" platform\n"},
        {"nosuchplatform", "12Pommlet: cannot open the display \"\" with the \"nosuchplatform\" platform\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPlatform);
        const CRun run = Run({}, false, QLatin1String(c.pszPlatform));
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strErr, QLatin1String(c.pszErr));
    }
}

// A file name whose bytes are not valid in the system's encoding cannot be reached through it: said so,
// not that the file does not exist.
TEST_F(ProgramTest, FileNameNotValidInTheEncodingIsRefusedWithTheRightReason)
{
    const QByteArray raw = QFile::encodeName(Path(QStringLiteral("bad"))) + "\xff" + "name";
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString strShown = Path(QStringLiteral("bad")) + QChar(0xFFFD) + QStringLiteral("name");
    for (const char* pszOption : {"--print", ""}) {
        SCOPED_TRACE(pszOption);
        const QString strScript = QStringLiteral("exec \"$0\" %1 \"$(printf '%2\\377name')\"")
                                      .arg(QLatin1String(pszOption), Path(QStringLiteral("bad")));
        const CRun run = Run({QStringLiteral("-c"), strScript, QStringLiteral(POMMLET_BINARY)}, true, QString(),
                             QStringLiteral("/bin/sh"));
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strErr,
                  QStringLiteral("12Pommlet: Cannot open \"%1\". Its name is not valid in the system's encoding.\n")
                      .arg(strShown));
    }
    // The temporary folder cannot remove a name it cannot decode.
    EXPECT_EQ(::unlink(raw.constData()), 0);
}

// A file in a folder the user may not enter: access is denied, the file is not said to be missing.
TEST_F(ProgramTest, FileInAFolderTheUserCannotEnterIsAccessDenied)
{
    QStringList cmd = DropRootCommand(QStringLiteral(POMMLET_BINARY));
    if (cmd.isEmpty())
        GTEST_SKIP() << "neither setpriv nor runuser can drop root here";
    QTemporaryDir outer;
    ASSERT_TRUE(outer.isValid());
    ASSERT_EQ(0, ::chmod(QFile::encodeName(outer.path()).constData(), 0755));
    const QString strLocked = outer.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(strLocked));
    const QString strFile = strLocked + QStringLiteral("/game");
    {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(0, ::chmod(QFile::encodeName(strLocked).constData(), ::geteuid() == 0 ? 0700 : 0));
    if (::geteuid() == 0) {
        // Its settings in a config home of its own, which it can write at exit (else it says it cannot).
        const QString strConfig = Path(QStringLiteral("config"));
        ASSERT_TRUE(QDir().mkpath(strConfig));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(QFileInfo(strConfig).path()).constData(), 0755));
        ASSERT_EQ(0, ::chown(QFile::encodeName(strConfig).constData(), 65534, 65534));
    }
    const QString strProgram = cmd.takeFirst();
    const CRun run = Run(cmd + QStringList{QStringLiteral("--print"), strFile}, true, QString(), strProgram);
    ::chmod(QFile::encodeName(strLocked).constData(), 0755);
    EXPECT_EQ(run.nExit, 1);
    // Qt may first complain that the runtime folder belongs to root: only the last line is ours.
    EXPECT_TRUE(
        run.strErr.endsWith(QStringLiteral("\n12Pommlet: Cannot open \"%1\". Access is denied.\n").arg(strFile)) ||
        run.strErr == QStringLiteral("12Pommlet: Cannot open \"%1\". Access is denied.\n").arg(strFile))
        << run.strErr.toStdString();
}

// Logout or kill: the program leaves as by File > Exit, status 0, its recent-file list written.
TEST_F(ProgramTest, TerminationSignalEndsTheProgramTheOrderlyWay)
{
    const QString strFile = Path(QStringLiteral("game"));
    {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const int nSignal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(nSignal);
        QFile::remove(ProfileFile());
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(POMMLET_BINARY), {strFile});
        ASSERT_TRUE(program.waitForStarted());
        // Ready once the program has taken the signal over (the SigCgt mask in /proc).
        const QString strStatus = QStringLiteral("/proc/%1/status").arg(program.processId());
        const quint64 nBit = quint64(1) << (nSignal - 1);
        const auto caught = [&] {
            QFile status(strStatus);
            if (!status.open(QIODevice::ReadOnly))
                return false;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("SigCgt:"))
                    return (line.mid(7).trimmed().toULongLong(nullptr, 16) & nBit) != 0;
            return false;
        };
        ASSERT_TRUE(QTest::qWaitFor(caught, 30000));
        ::kill(static_cast<pid_t>(program.processId()), nSignal);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
        EXPECT_TRUE(ProfileText().contains(QStringLiteral("File1=") + strFile)) << ProfileText().toStdString();
    }
}

TEST_F(ProgramTest, PrintRequestForAFileThatCannotBeOpenedFailsOnStandardError)
{
    const CRun run = Run({QStringLiteral("--print"), Path(QStringLiteral("missing.txt"))});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr, QStringLiteral("12Pommlet: Cannot open \"%1\". The file does not exist.\n")
                              .arg(Path(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(run.strOut.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("missing.pdf"))));
}

TEST_F(ProgramTest, ScreenshotStillWorksAndAFileArgumentBecomesTheDocument)
{
    const QString strFile = Path(QStringLiteral("game"));
    {
        QFile file(strFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString strShot = Path(QStringLiteral("shot.png"));
    // Qt's own option on the command line instead of the environment.
    const CRun run = Run(
        {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--screenshot"), strShot, strFile});
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QImage shot(strShot);
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), 480);
    EXPECT_EQ(shot.pixel(240, 200) & 0xFFFFFF, qRgb(50, 130, 50) & 0xFFFFFF);
    EXPECT_TRUE(ProfileText().contains(QStringLiteral("File1=") + strFile)) << ProfileText().toStdString();
}

TEST_F(AppTest, StartingWithAFileOpensItAsTheDocument)
{
    const QString strFile = Path(QStringLiteral("board"));
    ASSERT_TRUE(WriteFile(strFile, QByteArray("x")));
    ASSERT_TRUE(Start({strFile}));
    EXPECT_EQ(Doc().GetPathName(), strFile);
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("12Pommlet"));
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(RecentFiles().front(), strFile);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(AppTest, StartingWithAFileThatCannotBeOpenedSaysSoAndEnds)
{
    CMessageBoxCloser& boxes = Boxes();
    EXPECT_FALSE(Start({Path(QStringLiteral("missing"))}));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              QStringLiteral("Cannot open \"%1\".\nThe file does not exist.").arg(Path(QStringLiteral("missing"))));
    EXPECT_EQ(App().GetMainWnd(), nullptr);
    EXPECT_EQ(Exit(), 1);
}

// A name longer than the system allows: the box says that, not that the file is missing, and shows the
// name shortened in its middle, so the box fits the screen.
TEST_F(AppTest, StartingWithANameTooLongSaysSoInABoxThatFitsTheScreen)
{
    const QString strName = Path(QString(100 * 1024, QLatin1Char('n')));
    CMessageBoxCloser& boxes = Boxes();
    EXPECT_FALSE(Start({strName}));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    const QString strShown = strName.left(26) + QChar(0x2026) + strName.right(53);
    EXPECT_EQ(boxes.Texts()[0], QStringLiteral("Cannot open \"%1\".\nThe file name is too long.").arg(strShown));
    const QRect rcScreen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(boxes.Sizes()[0].width(), std::min(640, rcScreen.width()));
    EXPECT_EQ(Exit(), 1);
}

// Docks group the running window with its launcher by the desktop entry's name (Wayland) and by the
// window class, which is the application name (X11): both must name the installed entry.
TEST_F(AppTest, StartingNamesTheDesktopEntryWhoseWindowClassIsTheApplicationName)
{
    QGuiApplication::setDesktopFileName(QString());
    ASSERT_TRUE(Start());
    const QString strEntry = QStringLiteral(POMMLET_DESKTOP_ENTRY);
    EXPECT_EQ(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(strEntry).fileName());
    QFile entry(strEntry);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("StartupWMClass=") + QCoreApplication::applicationName()))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Exit(), 0);
}

} // namespace
