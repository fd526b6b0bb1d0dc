// The game's values in the profile through the board view: loading, Option and Results confirmations, wins behind dialogs.
#include "ViewFixture.h"

#include "DropRoot.h"
#include "OptionDlg.h"
#include "Profile.h"
#include "Resource.h"
#include "ResultsDlg.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>

namespace {

const QString SECTION = SettingsSection();

// Runs once a modal dialog of type T is up (and no message box is), then stops looking.
template <typename T>
class CDialogDriver {
public:
    explicit CDialogDriver(std::function<bool(T&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* pDlg = qobject_cast<T*>(QApplication::activeModalWidget()))
                if (m_action(*pDlg))
                    m_timer.stop();
        });
        m_timer.start();
    }

private:
    std::function<bool(T&)> m_action;
    QTimer m_timer;
};

void Click(CDialog& dlg, int nId)
{
    QAbstractButton* pButton = dlg.GetButton(nId);
    ASSERT_NE(pButton, nullptr) << nId;
    pButton->click();
}

QStringList Entries(const QSignalSpy& spy)
{
    QStringList entries;
    for (const QList<QVariant>& args : spy)
        entries << args.at(0).toString() + QLatin1Char('=') + QString::number(args.at(1).toInt());
    return entries;
}

// Builds a second main window, so that its view reads the profile as it is now.
std::unique_ptr<CMainFrame> NewFrame()
{
    auto pFrame = std::make_unique<CMainFrame>();
    pFrame->PreCreateWindow();
    pFrame->OnCreate();
    pFrame->GetView()->OnInitialUpdate();
    return pFrame;
}

} // namespace

TEST_F(ViewTest, OptionOkStoresTheLevelAndCancelKeepsIt)
{
    QSignalSpy writes(&View(), &CDovetarnView::settingWritten);
    {
        CDialogDriver<COptionDlg> driver([](COptionDlg& dlg) {
            Click(dlg, IDC_SPEED_FAST);
            Click(dlg, IDOK);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_OPTION);
    }
    EXPECT_EQ(Entries(writes), QStringList{QStringLiteral("Speed=2")});
    EXPECT_EQ(Turns().GetInterval(), 300u);
    EXPECT_EQ(GetProfileInt(SECTION, SettingEntry(SETTING_SPEED), 1), 2u);

    {
        CDialogDriver<COptionDlg> driver([](COptionDlg& dlg) {
            Click(dlg, IDC_SPEED_SLOW);
            Click(dlg, IDCANCEL);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_OPTION);
    }
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(Turns().GetInterval(), 300u);
    EXPECT_EQ(View().GetOptionDlg().GetSpeed(), 2);
    WriteProfileInt(SECTION, SettingEntry(SETTING_SPEED), 1);
}

TEST_F(ViewTest, StoredValuesAreLoadedAsTheyAre)
{
    struct Case {
        int nSpeed;
        uint32_t nInterval;
    };
    // An unknown level keeps the Normal period, shows no choice and stays stored as it is.
    for (const Case& c : {Case{0, 1500}, Case{2, 300}, Case{1, 700}, Case{-1, 700}, Case{7, 700}}) {
        WriteProfileInt(SECTION, SettingEntry(SETTING_SPEED), c.nSpeed);
        WriteProfileInt(SECTION, SettingEntry(SETTING_COMP_WIN), -1);
        WriteProfileInt(SECTION, SettingEntry(SETTING_HUMA_WIN), 5001);
        auto pFrame = NewFrame();
        CDovetarnView& view = *pFrame->GetView();
        EXPECT_EQ(view.GetTurnCycle().GetInterval(), c.nInterval) << c.nSpeed;
        EXPECT_EQ(view.GetOptionDlg().GetSpeed(), c.nSpeed);
        EXPECT_EQ(view.GetTurnCycle().GetCompWin(), -1);
        EXPECT_EQ(view.GetTurnCycle().GetHumaWin(), 5001);
        EXPECT_EQ(GetProfileInt(SECTION, SettingEntry(SETTING_SPEED), 1), static_cast<uint32_t>(c.nSpeed));
    }
    WriteProfileInt(SECTION, SettingEntry(SETTING_SPEED), 1);
    WriteProfileInt(SECTION, SettingEntry(SETTING_COMP_WIN), 0);
    WriteProfileInt(SECTION, SettingEntry(SETTING_HUMA_WIN), 0);
}

TEST_F(ViewTest, ResultsOkWritesBothTalliesHumanFirstAndCancelWritesNothing)
{
    // The dialog shows the tallies as stored.
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("CompWin"), 4));
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), 9));
    QSignalSpy writes(&View(), &CDovetarnView::settingWritten);
    {
        CDialogDriver<CResultsDlg> driver([](CResultsDlg& dlg) {
            Click(dlg, IDOK);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_RESULTS);
    }
    EXPECT_EQ(Entries(writes), (QStringList{QStringLiteral("HumaWin=9"), QStringLiteral("CompWin=4")}));

    writes.clear();
    {
        CDialogDriver<CResultsDlg> driver([](CResultsDlg& dlg) {
            Click(dlg, IDC_CLEAR_RESULTS);
            Click(dlg, IDCANCEL);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_RESULTS);
    }
    EXPECT_EQ(writes.count(), 0);
    EXPECT_EQ(Turns().GetCompWin(), 4);

    {
        CDialogDriver<CResultsDlg> driver([](CResultsDlg& dlg) {
            Click(dlg, IDC_CLEAR_RESULTS);
            Click(dlg, IDOK);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_RESULTS);
    }
    EXPECT_EQ(Entries(writes), (QStringList{QStringLiteral("HumaWin=0"), QStringLiteral("CompWin=0")}));
    EXPECT_EQ(GetProfileInt(SECTION, SettingEntry(SETTING_COMP_WIN), 7), 0u);
}

TEST_F(ViewTest, AWinCountedBehindTheResultsDialogSurvivesItsOk)
{
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("CompWin"), 2));
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), 3));
    Turns().SetTallies(2, 3);
    Turns().SetInterval(20);
    // Two pieces left; the human takes one, so the computer is left with the last.
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (s != 0 || j > 1)
                Board().PieceAt(s, j).SetState(PIECE_REMOVED);
    ClickPieces(0, 1);
    RightClick();
    ASSERT_TRUE(View().IsTicking());

    CMessageBoxCloser closer;
    CDialogDriver<CResultsDlg> driver([this, &closer](CResultsDlg& dlg) {
        if (closer.Texts().empty())
            return false; // the game has not ended yet: keep the dialog open
        Click(dlg, IDOK);
        return true;
    });
    m_pFrame->OnCommand(ID_GAME_RESULTS); // returns once the dialog is closed

    ASSERT_EQ(closer.Texts(), std::vector<QString>{QStringLiteral("Congratulations!!\n\nComputer: 2 VS Human: 4")});
    EXPECT_EQ(Turns().GetHumaWin(), 4);
    EXPECT_EQ(GetProfileInt(SECTION, SettingEntry(SETTING_HUMA_WIN), 0), 4u);
    EXPECT_EQ(GetProfileInt(SECTION, SettingEntry(SETTING_COMP_WIN), 0), 2u);
}

// The win is on disk before its message shows: the program is killed while the message is up.
TEST(WinOnDisk, SurvivesAKillWhileTheMessageIsUp)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(WIN_THEN_HOLD_PATH), {});
    ASSERT_TRUE(game.waitForStarted());

    QByteArray out;
    while (!out.contains("MESSAGE UP\n") && game.waitForReadyRead(30000))
        out += game.readAllStandardOutput();
    ASSERT_TRUE(out.contains("MESSAGE UP\n")) << out.constData();
    ::kill(static_cast<pid_t>(game.processId()), SIGKILL);
    game.waitForFinished();
    EXPECT_EQ(game.exitStatus(), QProcess::CrashExit);

    QSettings profile(home.filePath(QStringLiteral("config/Vessamor/12Pommlet.conf")), QSettings::IniFormat);
    EXPECT_EQ(profile.value(QStringLiteral("Settings/HumaWin")).toLongLong(), 1);
}

namespace {

// One game of the view to a human win: two pieces left, the human takes one and the computer is
// left with the last. Returns once the game's message has been shown (and closed by the closer).
void PlayHumanWin(CDovetarnView& view, const CMessageBoxCloser& closer)
{
    view.StartNewGame();
    CBoard& board = view.GetBoard();
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j)
            if (s != 0 || j > 1)
                board.PieceAt(s, j).SetState(PIECE_REMOVED);
    board.UpdateCounts();
    const size_t nShown = closer.Texts().size();
    view.GetTurnCycle().ClickPiece(&board.PieceAt(0, 0));
    view.GetTurnCycle().RightClick();
    for (int t = 0; t < 10 && closer.Texts().size() == nShown; ++t) {
        QTimerEvent event(1);
        QApplication::sendEvent(&view, &event);
    }
    ASSERT_GT(closer.Texts().size(), nShown);
}

void StoreTallies(int nComp, int nHuma)
{
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("CompWin"), nComp));
    ASSERT_TRUE(WriteProfileInt(SECTION, QStringLiteral("HumaWin"), nHuma));
}

uint32_t Stored(const char* pszEntry)
{
    return GetProfileInt(SECTION, QLatin1String(pszEntry), -7);
}

} // namespace

// Copy B starts, copy A wins twice, then B wins once: three wins played, three counted, and B's
// message shows the tallies as stored.
TEST_F(ViewTest, TwoCopiesOnOneProfileKeepEveryWin)
{
    StoreTallies(1, 0);
    Turns().SetTallies(1, 0);
    std::unique_ptr<CMainFrame> pOther = NewFrame();
    CMessageBoxCloser closer;
    PlayHumanWin(View(), closer);
    PlayHumanWin(View(), closer);
    PlayHumanWin(*pOther->GetView(), closer);
    ASSERT_EQ(closer.Texts().size(), 3u);
    EXPECT_EQ(closer.Texts().back(), QStringLiteral("Congratulations!!\n\nComputer: 1 VS Human: 3"));
    EXPECT_EQ(Stored("HumaWin"), 3u);
    EXPECT_EQ(pOther->GetView()->GetTurnCycle().GetHumaWin(), 3);
}

// The Results dialog shows the stored tallies; its OK keeps a win another copy stored while it was
// open, unless "Clear Results" was pressed in it.
TEST_F(ViewTest, ResultsDialogShowsStoredTalliesAndKeepsAnotherCopysWins)
{
    struct Case {
        const char* pszName;
        bool bClear;
        uint32_t nComp;
        uint32_t nHuma;
    };
    const Case cases[] = {{"ok", false, 5u, 7u}, {"cleared", true, 0u, 0u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        StoreTallies(5, 6);
        Turns().SetTallies(0, 0);
        std::unique_ptr<CMainFrame> pOther = NewFrame();
        CMessageBoxCloser closer;
        uint32_t nShownComp = 0;
        uint32_t nShownHuma = 0;
        CDialogDriver<CResultsDlg> driver([&](CResultsDlg& dlg) {
            dlg.GetResults(nShownComp, nShownHuma);
            if (c.bClear)
                Click(dlg, IDC_CLEAR_RESULTS);
            PlayHumanWin(*pOther->GetView(), closer);
            Click(dlg, IDOK);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_RESULTS);
        EXPECT_EQ(nShownComp, 5u);
        EXPECT_EQ(nShownHuma, 6u);
        ASSERT_EQ(closer.Texts(), std::vector<QString>{QStringLiteral("Congratulations!!\n\nComputer: 5 VS Human: 7")});
        EXPECT_EQ(Stored("CompWin"), c.nComp);
        EXPECT_EQ(Stored("HumaWin"), c.nHuma);
        EXPECT_EQ(Turns().GetHumaWin(), static_cast<int32_t>(c.nHuma));
    }
}

// A profile that cannot be written: the game goes on, and the first failure of the run is told once,
// after the game's own message, naming the file and saying the win is kept for a later write.
TEST_F(ViewTest, AWinThatCannotBeStoredIsToldOnceAfterTheGamesMessage)
{
    StoreTallies(0, 0);
    Turns().SetTallies(0, 0);
    const QString strFile = GetProfileFileName();
    ASSERT_TRUE(QFile::remove(strFile));
    ASSERT_TRUE(QDir().mkpath(strFile)); // a folder where the file should be: unwritable even for root
    CDovetarnView::ResetStoreNotice();
    CMessageBoxCloser closer;
    PlayHumanWin(View(), closer);
    PlayHumanWin(View(), closer);
    {
        CDialogDriver<COptionDlg> driver([](COptionDlg& dlg) {
            Click(dlg, IDOK);
            return true;
        });
        m_pFrame->OnCommand(ID_GAME_OPTION);
    }
    QDir(strFile).removeRecursively();
    ASSERT_EQ(closer.Texts().size(), 3u);
    EXPECT_EQ(closer.Texts()[0], QStringLiteral("Congratulations!!\n\nComputer: 0 VS Human: 1"));
    EXPECT_EQ(closer.Texts()[1], QStringLiteral("The settings file %1 cannot be written (it is a folder).\n\n"
                                                "Wins not stored yet are kept while the game runs, and stored as "
                                                "soon as it can be written.")
                                     .arg(strFile));
    EXPECT_EQ(closer.Texts()[2], QStringLiteral("Congratulations!!\n\nComputer: 0 VS Human: 2"));
}

// For Option and Results the notice comes once the dialog has closed.
TEST_F(ViewTest, ASettingThatCannotBeStoredIsToldAfterItsDialogCloses)
{
    const QString strFile = GetProfileFileName();
    for (const int nCommand : {ID_GAME_OPTION, ID_GAME_RESULTS}) {
        SCOPED_TRACE(nCommand);
        QFile::remove(strFile);
        ASSERT_TRUE(QDir().mkpath(strFile));
        CDovetarnView::ResetStoreNotice();
        CMessageBoxCloser closer;
        bool bDialogOpen = true;
        QObject::connect(&View(), &CDovetarnView::storeFailureTold, &View(), [&] {
            bDialogOpen = View().GetOptionDlg().isVisible() || View().GetResultsDlg().isVisible();
        });
        auto okay = [](CDialog& dlg) {
            Click(dlg, IDOK);
            return true;
        };
        CDialogDriver<COptionDlg> option(okay);
        CDialogDriver<CResultsDlg> results(okay);
        m_pFrame->OnCommand(nCommand);
        QDir(strFile).removeRecursively();
        QObject::disconnect(&View(), &CDovetarnView::storeFailureTold, &View(), nullptr);
        ASSERT_EQ(closer.Texts().size(), 1u);
        EXPECT_TRUE(closer.Texts()[0].contains(QStringLiteral("will not be kept")));
        EXPECT_FALSE(bDialogOpen);
    }
}

namespace {

// Runs the profile probe in a config home; returns what it printed once it ended.
QString RunProbe(const QProcessEnvironment& env, const QStringList& args)
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(PROFILE_PROBE_PATH), args);
    if (!probe.waitForFinished(30000))
        return QStringLiteral("probe hangs");
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).trimmed();
}

// A copy of the game's surroundings: its config home and home, on Qt's offscreen platform.
QProcessEnvironment GameEnvironment(const QString& strConfigHome, const QString& strHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), strConfigHome);
    env.insert(QStringLiteral("HOME"), strHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

} // namespace

// Another process holds the profile's lock while the real program wins: the window waits the short wait
// only, the win is kept and stored at exit once the lock is free (another copy's own win kept too), or,
// when it stays held, the player is told once before the program ends, and standard error says what was
// not stored. The whole exit, with the recent-file list to write too, keeps to one bound.
TEST(WinKeptBack, IsStoredAtExitOrToldAndTheExitIsBounded)
{
    struct Case {
        const char* pszName;
        bool bLetGo;  // the holder lets go before the exit
        bool bOwnWin; // ... and, as a copy frozen in its write, then stores its own win
        const char* pszStored;
        bool bTold;
    };
    const Case cases[] = {
        {"held the whole run", false, false, "4294967289", true},
        {"let go before the exit", true, false, "1", false},
        {"a frozen writer finishes its write", true, true, "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QProcessEnvironment env = GameEnvironment(home.filePath(QStringLiteral("config")), home.path());
        const QString strFile = RunProbe(env, {QStringLiteral("file")});

        QProcess holder;
        holder.setProcessEnvironment(env);
        holder.start(QStringLiteral(PROFILE_PROBE_PATH), {QStringLiteral("hold")});
        QByteArray said;
        while (!said.contains("held") && holder.waitForReadyRead(10000))
            said += holder.readAllStandardOutput();
        ASSERT_TRUE(said.contains("held"));

        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(WIN_THEN_EXIT_PATH), {});
        game.write("\n"); // win at once
        QByteArray out;
        while (!out.contains("WIN ") && game.waitForReadyRead(30000))
            out += game.readAllStandardOutput();
        ASSERT_TRUE(out.contains("WIN ")) << out.constData();
        if (c.bLetGo) {
            holder.closeWriteChannel();
            ASSERT_TRUE(holder.waitForFinished(10000));
        }
        if (c.bOwnWin) {
            ASSERT_EQ(RunProbe(env, {QStringLiteral("add"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("1")}),
                      QStringLiteral("ok"));
        }
        game.write("\n");
        ASSERT_TRUE(game.waitForFinished(60000));
        out += game.readAllStandardOutput();
        const QString strErr = QString::fromLocal8Bit(game.readAllStandardError());
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), 0);

        QStringList boxes;
        qint64 nWinMs = -1;
        qint64 nExitMs = -1;
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("BOX "))
                boxes << QString::fromUtf8(line.mid(4));
            else if (line.startsWith("WIN "))
                nWinMs = line.mid(4).toLongLong();
            else if (line.startsWith("EXIT "))
                nExitMs = line.mid(5).toLongLong();
        }
        QStringList expected{QStringLiteral("Congratulations!!||Computer: 0 VS Human: 1")};
        if (c.bTold)
            expected << QStringLiteral("The settings file %1 cannot be written (another copy of the game keeps it "
                                       "locked).||Results and settings of this run will not be kept.")
                            .arg(strFile);
        EXPECT_EQ(boxes, expected);
        EXPECT_EQ(RunProbe(env, {QStringLiteral("get"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("-7")}),
                  QLatin1String(c.pszStored));
        EXPECT_EQ(strErr.contains(QStringLiteral("1 win was not stored: The settings file %1").arg(strFile)), c.bTold)
            << strErr.toStdString();
        EXPECT_EQ(strErr.contains(QStringLiteral("the recent-file list was not stored")), c.bTold)
            << strErr.toStdString();
        // The short wait is 200 ms and the exit's deadline 3 s: bounds well clear of both, and of a wait
        // per write (3 s each, six writes with four recent files).
        EXPECT_GE(nWinMs, 0);
        EXPECT_LT(nWinMs, 1500) << "the window waited for the lock longer than the short wait";
        EXPECT_GE(nExitMs, 0);
        EXPECT_LT(nExitMs, 6000) << "the exit waited per write";
    }
}

// Three copies of the real program win at once on a slow disk (each rename() of the settings file takes
// 2.5 s): every win is stored, or the copy that could not store its win by its exit tells the player so,
// in a message box and on standard error. No win is lost in silence.
TEST(WinKeptBack, ThreeCopiesOnASlowDiskStoreEveryWinOrTellIt)
{
    constexpr int COPIES = 3;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = GameEnvironment(home.filePath(QStringLiteral("config")), home.path());
    const QString strFile = RunProbe(env, {QStringLiteral("file")});
    // A settings file already there: each write replaces it by a rename (a new one is linked in at once).
    ASSERT_EQ(RunProbe(env, {QStringLiteral("put"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("0")}),
              QStringLiteral("ok"));
    QProcessEnvironment slow = env;
    slow.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SLOW_RENAME_PATH));
    slow.insert(QStringLiteral("POMMLET_RENAME_DELAY_MS"), QStringLiteral("2500"));
    // The sanitizers' runtime need not come first when the slow disk is preloaded before it.
    slow.insert(QStringLiteral("ASAN_OPTIONS"),
                env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));

    std::array<QProcess, COPIES> games;
    std::array<QByteArray, COPIES> out;
    for (QProcess& game : games) {
        game.setProcessEnvironment(slow);
        game.start(QStringLiteral(WIN_THEN_EXIT_PATH), {});
    }
    // All started and ready: then all win at once.
    for (size_t i = 0; i < games.size(); ++i) {
        while (!out[i].contains("READY\n") && games[i].waitForReadyRead(60000))
            out[i] += games[i].readAllStandardOutput();
        ASSERT_TRUE(out[i].contains("READY\n")) << out[i].constData();
    }
    // Each line goes out now, not when its copy is next waited for.
    for (QProcess& game : games) {
        game.write("\n");
        ASSERT_TRUE(game.waitForBytesWritten(10000));
    }
    // How long the win held the window, once its whole line is out; -1 before.
    const auto winMs = [](const QByteArray& said) -> qint64 {
        const qsizetype nAt = said.indexOf("WIN ");
        const qsizetype nEnd = nAt < 0 ? -1 : said.indexOf('\n', nAt);
        return nEnd < 0 ? -1 : said.mid(nAt + 4, nEnd - nAt - 4).toLongLong();
    };
    qint64 nLongestWinMs = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        while (winMs(out[i]) < 0 && games[i].waitForReadyRead(60000))
            out[i] += games[i].readAllStandardOutput();
        ASSERT_GE(winMs(out[i]), 0) << out[i].constData();
        nLongestWinMs = std::max(nLongestWinMs, winMs(out[i]));
    }
    // The copy that stored its win at once waited for the slow disk: the slow disk is in place.
    EXPECT_GE(nLongestWinMs, 2500);
    // Each line goes out now, not when its copy is next waited for.
    for (QProcess& game : games) {
        game.write("\n");
        ASSERT_TRUE(game.waitForBytesWritten(10000));
    }
    int nTold = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(games[i].waitForFinished(120000));
        out[i] += games[i].readAllStandardOutput();
        const QString strErr = QString::fromLocal8Bit(games[i].readAllStandardError());
        EXPECT_EQ(games[i].exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(games[i].exitCode(), 0) << strErr.toStdString();
        const bool bNotStored =
            strErr.contains(QStringLiteral("1 win was not stored: The settings file %1").arg(strFile));
        const bool bBox =
            out[i].contains(QStringLiteral("BOX The settings file %1 cannot be written (").arg(strFile).toUtf8());
        EXPECT_EQ(bBox, bNotStored) << "a win not stored is told in a message box too\n"
                                    << out[i].constData() << strErr.toStdString();
        nTold += bNotStored ? 1 : 0;
        // The exit writes at most twice whatever it has to write (the kept win, the whole recent-file list
        // in one write), after at most the exit's wait for the lock: bounded on a slow disk too.
        const qsizetype nAt = out[i].indexOf("EXIT ");
        ASSERT_GE(nAt, 0) << out[i].constData();
        const qint64 nExitMs = out[i].mid(nAt + 5, out[i].indexOf('\n', nAt) - nAt - 5).toLongLong();
        EXPECT_LE(nExitMs, static_cast<qint64>(STORE_LOCK_WAIT_AT_EXIT_MS) + 2 * 2500 + 2000) << out[i].constData();
    }
    EXPECT_EQ(RunProbe(env, {QStringLiteral("get"), SECTION, QStringLiteral("HumaWin"), QStringLiteral("0")}),
              QString::number(COPIES - nTold))
        << nTold << " copies told of a win not stored";
}

// The profile's folder cannot be used: a win gives the notice with the reason, at once, as File > Option >
// OK does, and the win is not stored.
TEST_F(ViewTest, AWinInAnUnusableFolderIsToldWithTheReason)
{
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QString strHome = QFile::decodeName(home);
    const QString strFolder = strHome + QStringLiteral("/Vessamor");
    struct Case {
        const char* pszName;
        std::function<void()> make;
        QString strReason;
        QByteArray xdg; // XDG_CONFIG_HOME for the case, when not the test's own
    };
    const QString strLong4090 = QStringLiteral("/tmp/") + QString(4085, QLatin1Char('x'));
    const QString strLong5000 = QStringLiteral("/tmp/") + QString(4995, QLatin1Char('y'));
    const Case cases[] = {
        {"a FIFO",
         [&] { ASSERT_EQ(0, ::mkfifo(QFile::encodeName(strFolder).constData(), 0600)); },
         strFolder + QStringLiteral(" is not a folder"),
         {}},
        {"a regular file",
         [&] {
             QFile file(strFolder);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         strFolder + QStringLiteral(" is not a folder"),
         {}},
        {"a dangling link",
         [&] { ASSERT_TRUE(QFile::link(strHome + QStringLiteral("/nowhere"), strFolder)); },
         strFolder + QStringLiteral(" is a link that leads to no folder (No such file or directory)"),
         {}},
        {"a link to itself",
         [&] { ASSERT_TRUE(QFile::link(strFolder, strFolder)); },
         strFolder + QStringLiteral(" is a link that leads to no folder (Too many levels of symbolic links)"),
         {}},
        {"a config home of 4090 characters", [] {},
         strLong4090 + QStringLiteral("/Vessamor cannot be opened (File name too long)"),
         QFile::encodeName(strLong4090)},
        {"a config home of 5000 characters", [] {},
         strLong5000 + QStringLiteral("/Vessamor cannot be opened (File name too long)"),
         QFile::encodeName(strLong5000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QDir(strFolder).removeRecursively();
        QFile::remove(strFolder);
        ASSERT_TRUE(QDir().mkpath(strHome));
        c.make();
        if (!c.xdg.isEmpty())
            qputenv("XDG_CONFIG_HOME", c.xdg);
        CDovetarnView::ResetStoreNotice();
        Turns().SetTallies(0, 0);
        const uint32_t nKeptBefore = View().UnstoredWins(TALLY_HUMAN);
        CMessageBoxCloser closer;
        PlayHumanWin(View(), closer);
        const QString strFile = GetProfileFileName();
        qputenv("XDG_CONFIG_HOME", home);
        QFile::remove(strFolder);
        QDir(strFolder).removeRecursively();
        ASSERT_EQ(closer.Texts().size(), 2u);
        EXPECT_EQ(closer.Texts()[1], QStringLiteral("The settings file %1 cannot be written (%2).\n\n"
                                                    "Wins not stored yet are kept while the game runs, and stored "
                                                    "as soon as it can be written.")
                                         .arg(strFile, c.strReason));
        EXPECT_EQ(View().UnstoredWins(TALLY_HUMAN), nKeptBefore + 1) << "kept for a later write";
    }
}

// The same for folders only another user than root can find unusable, the real program run as nobody: a
// folder of its own it may not read (mode 0333), and an old lock file it may not remove (root's, in a
// folder open to all with the sticky bit). The win is told in a message box and on standard error.
TEST(WinInAnUnusableFolder, AsAnotherUserIsToldWithTheReason)
{
    QStringList cmd = DropRootCommand(QStringLiteral(WIN_THEN_EXIT_PATH));
    if (cmd.isEmpty() || ::geteuid() != 0)
        GTEST_SKIP() << "needs root, and setpriv or runuser to drop it";
    constexpr uid_t NOBODY = 65534;
    struct Case {
        const char* pszName;
        std::function<void(const QString& strFolder)> make;
        const char* pszReason; // %1 is the folder
    };
    const auto makeFolder = [](const QString& strFolder, uid_t nOwner, mode_t nMode) {
        ASSERT_TRUE(QDir().mkpath(strFolder));
        ASSERT_EQ(0, ::chown(QFile::encodeName(strFolder).constData(), nOwner, nOwner));
        ASSERT_EQ(0, ::chmod(QFile::encodeName(strFolder).constData(), nMode));
    };
    const Case cases[] = {
        {"the folder 0333 for the user", [&](const QString& strFolder) { makeFolder(strFolder, NOBODY, 0333); },
         "%1 cannot be opened (Permission denied)"},
        {"an old lock file that cannot be removed",
         [&](const QString& strFolder) {
             makeFolder(strFolder, 0, 01777);
             QFile lock(strFolder + QStringLiteral("/12Pommlet.conf.lock"));
             ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
         },
         "its old lock file 12Pommlet.conf.lock cannot be removed: Operation not permitted"},
    };
    const QString strProgram = cmd.takeFirst();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(0, ::chmod(QFile::encodeName(dir.path()).constData(), 0755));
        const QString strHome = dir.filePath(QStringLiteral("config"));
        const QString strFolder = strHome + QStringLiteral("/Vessamor");
        ASSERT_TRUE(QDir().mkpath(strHome));
        ASSERT_EQ(0, ::chown(QFile::encodeName(strHome).constData(), NOBODY, NOBODY));
        c.make(strFolder);
        QProcess game;
        game.setProcessEnvironment(GameEnvironment(strHome, dir.path()));
        game.start(strProgram, cmd);
        game.write("\n"); // win at once
        QByteArray out;
        while (!out.contains("WIN ") && game.waitForReadyRead(30000))
            out += game.readAllStandardOutput();
        game.write("\n");
        const bool bEnded = game.waitForFinished(60000);
        ::chmod(QFile::encodeName(strFolder).constData(), 0755);
        ASSERT_TRUE(bEnded);
        out += game.readAllStandardOutput();
        const QString strErr = QString::fromLocal8Bit(game.readAllStandardError());
        EXPECT_EQ(game.exitCode(), 0) << strErr.toStdString();
        const QString strFile = strFolder + QStringLiteral("/12Pommlet.conf");
        const QString strWhy = QString::fromLatin1(c.pszReason).replace(QStringLiteral("%1"), strFolder);
        EXPECT_TRUE(out.contains(QStringLiteral("BOX The settings file %1 cannot be written (%2).||Wins not stored yet")
                                     .arg(strFile, strWhy)
                                     .toUtf8()))
            << out.constData();
        EXPECT_TRUE(strErr.contains(
            QStringLiteral("1 win was not stored: The settings file %1 cannot be written (%2)").arg(strFile, strWhy)))
            << strErr.toStdString();
        EXPECT_FALSE(QFile::exists(strFile)) << "nothing stored";
    }
}
