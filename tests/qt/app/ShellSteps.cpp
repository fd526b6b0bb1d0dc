// The shell's table of behaviour (tests/support/shell_steps.txt) carried out on the Qt program: the real
// application started as main() starts it, on the X server of the test (Xvfb), keys and clicks sent
// through the X server with xdotool, and what shows read off the program's own windows.
//   pommlet_shell_steps TABLE FOLDER
// FOLDER is the program's current folder (its file dialogs start there); XDG_CONFIG_HOME points the
// profile elsewhere. Prints each step as it goes; exits 1 at the first step that does not hold.
#include "DovetarnApp.h"
#include "DovetarnView.h"
#include "MainFrame.h"
#include "MessagePane.h"
#include "Profile.h"
#include "SettingsStore.h"

#include "Announcer.h"
#include "BoardAccessible.h"
#include "Dialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTextStream>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr qint64 DEADLINE_MS = 20000;

struct Step {
    int nLine = 0;
    QString strText; // as the table has it, for the report
    QString strVerb;
    QString strRest;
};

CDovetarnApp& App()
{
    return *AfxGetApp();
}
CMainFrame& Frame()
{
    return *App().GetMainWnd();
}

// A menu item's text as it reads: without its mnemonic marks.
QString ItemText(const QAction* pAction)
{
    QString str = pAction->text();
    str.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    str.remove(QLatin1Char('&'));
    str.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return str;
}

bool RunTool(const QStringList& args)
{
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// "computer=N human=N speed=N" as the store's entries and values.
std::map<QString, qint64> StoreValues(const QString& strRest)
{
    static const std::map<QString, QString> s_entries = {{QStringLiteral("computer"), SETTING_COMP_WIN.pszEntry},
                                                         {QStringLiteral("human"), SETTING_HUMA_WIN.pszEntry},
                                                         {QStringLiteral("speed"), SETTING_SPEED.pszEntry}};
    std::map<QString, qint64> values;
    for (const QString& strPair : strRest.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = strPair.split(QLatin1Char('='));
        if (parts.size() == 2 && s_entries.count(parts[0]))
            values[s_entries.at(parts[0])] = parts[1].toLongLong();
    }
    return values;
}

// "NAME TEXT" as the file's name and its text, exactly (no TEXT: an empty file).
std::pair<QString, QString> NameAndText(const QString& strRest)
{
    const qsizetype n = strRest.indexOf(QLatin1Char(' '));
    return n < 0 ? std::pair{strRest, QString()} : std::pair{strRest.left(n), strRest.mid(n + 1)};
}

class CShellSteps : public QObject {
public:
    CShellSteps(std::vector<Step> steps, QString strFolder)
        : m_steps(std::move(steps)), m_strFolder(std::move(strFolder))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &CShellSteps::Poll);
    }

    // The steps before "start", then the program, then the rest from the event loop.
    int Run()
    {
        m_clock.start();
        while (m_nNext < m_steps.size() && m_steps[m_nNext].strVerb != QLatin1String("start")) {
            if (!Act(m_steps[m_nNext]))
                return Fail(m_steps[m_nNext], QStringLiteral("cannot be done before the program starts"));
            ++m_nNext;
        }
        if (m_nNext == m_steps.size())
            return Fail(m_steps.back(), QStringLiteral("the table never starts the program"));
        Report(m_steps[m_nNext++]);
        App().SetCommandLine({QStringLiteral("12Pommlet")});
        if (!App().InitInstance())
            return Fail(m_steps[m_nNext - 1], QStringLiteral("the program did not start"));
        connect(&Frame().GetView()->GetAccessibility().GetAnnouncer(), &CAnnouncer::shown, this,
                [this](const QString& strLine) { m_strTold = strLine; });
        // No window manager hands out the keyboard: give it to the window, as a click on it would.
        if (!QTest::qWaitForWindowExposed(&Frame()) ||
            !RunTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(Frame().winId())}))
            return Fail(m_steps[m_nNext - 1], QStringLiteral("the window could not have the keyboard"));
        m_nStepStart = m_clock.elapsed();
        m_timer.start();
        const int nStatus = QApplication::exec();
        App().ExitInstance();
        if (nStatus == 0)
            std::printf("shell steps: %zu steps in %.1f s\n", m_steps.size(), m_clock.elapsed() / 1000.0);
        return nStatus;
    }

private:
    static void Report(const Step& step) { std::printf("%4d  %s\n", step.nLine, qPrintable(step.strText)); }

    int Fail(const Step& step, const QString& strWhy)
    {
        std::fflush(stdout);
        std::fprintf(stderr, "shell steps: line %d: %s\n  %s\n", step.nLine, qPrintable(step.strText),
                     qPrintable(strWhy));
        return 1;
    }

    // One step a poll: an action at once, a "see" once it holds (or it fails at its deadline). Actions
    // only send input through the X server, so that a dialog or menu they open runs from the event loop,
    // where this timer goes on polling.
    void Poll()
    {
        if (m_nNext == m_steps.size()) {
            m_timer.stop();
            QApplication::exit(0);
            return;
        }
        const Step& step = m_steps[m_nNext];
        QString strSeen;
        if (step.strVerb == QLatin1String("see")) {
            if (!See(step.strRest, strSeen)) {
                if (m_clock.elapsed() - m_nStepStart < DEADLINE_MS)
                    return;
                m_timer.stop();
                QApplication::exit(Fail(step, QStringLiteral("seen: ") + strSeen));
                return;
            }
        } else if (!Act(step)) {
            m_timer.stop();
            QApplication::exit(Fail(step, QStringLiteral("could not be done")));
            return;
        }
        Report(step);
        ++m_nNext;
        m_nStepStart = m_clock.elapsed();
    }

    bool Act(const Step& step)
    {
        const QString& strRest = step.strRest;
        if (step.strVerb == QLatin1String("store")) {
            for (const auto& [strEntry, nValue] : StoreValues(strRest))
                if (!WriteProfileInt(SETTINGS_SECTION, strEntry, static_cast<int>(static_cast<uint32_t>(nValue))))
                    return false;
            return true;
        }
        if (step.strVerb == QLatin1String("file")) {
            const auto [strName, strText] = NameAndText(strRest);
            QFile file(QDir(m_strFolder).filePath(strName));
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(strText.toUtf8()) == strText.toUtf8().size();
        }
        if (step.strVerb == QLatin1String("key")) {
            // No window manager hands out the keyboard: the window a person would be looking at gets it
            // (an open menu has it already).
            if (!QApplication::activePopupWidget()) {
                QWidget* pWindow = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : &Frame();
                if (!RunTool(
                        {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(pWindow->winId())}))
                    return false;
            }
            return RunTool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                       QStringLiteral("--delay"), QStringLiteral("50")} +
                           strRest.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        }
        if (step.strVerb == QLatin1String("type"))
            return RunTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), strRest});
        if (step.strVerb == QLatin1String("press")) {
            QWidget* pButton = Control(strRest.toInt());
            if (!pButton)
                pButton = Frame().GetView()->GetButton(strRest.toInt());
            if (!pButton || !pButton->isVisible())
                return false;
            const QPoint pt = pButton->mapToGlobal(pButton->rect().center());
            // No --sync: it waits for the pointer to move, for seconds when it is already there. The X
            // server takes the move before the click all the same.
            return RunTool({QStringLiteral("mousemove"), QString::number(pt.x()), QString::number(pt.y()),
                            QStringLiteral("click"), QStringLiteral("1")});
        }
        return false;
    }

    // The open dialog's control by its id ("filename": a file dialog's name box).
    static QWidget* Control(int nId)
    {
        auto* pDialog = qobject_cast<CDialog*>(QApplication::activeModalWidget());
        return pDialog ? pDialog->GetDlgItem(nId) : nullptr;
    }

    // Whether the program shows what "see WHAT ..." names; strSeen: what it shows instead.
    bool See(const QString& strLine, QString& strSeen)
    {
        const qsizetype n = strLine.indexOf(QLatin1Char(' '));
        const QString strWhat = strLine.left(n);
        const QString strRest = n < 0 ? QString() : strLine.mid(n + 1);
        QWidget* pModal = QApplication::activeModalWidget();
        if (strWhat == QLatin1String("title"))
            return (strSeen = Frame().windowTitle()) == strRest;
        if (strWhat == QLatin1String("status"))
            return (strSeen = Frame().GetMessagePane()->text()) == strRest;
        if (strWhat == QLatin1String("panes")) {
            // Every permanent pane of the status bar, whole inside the window.
            int nPanes = 0;
            for (QLabel* pPane : Frame().statusBar()->findChildren<QLabel*>()) {
                if (pPane == Frame().GetMessagePane() || !pPane->isVisible())
                    continue;
                ++nPanes;
                const QRect rc(pPane->mapTo(&Frame(), QPoint(0, 0)), pPane->size());
                strSeen += QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7; ")
                               .arg(pPane->text())
                               .arg(rc.x())
                               .arg(rc.y())
                               .arg(rc.width())
                               .arg(rc.height())
                               .arg(Frame().width())
                               .arg(Frame().height());
                if (!Frame().rect().contains(rc))
                    return false;
            }
            return nPanes == 3;
        }
        if (strWhat == QLatin1String("buttons")) {
            for (const QString& strPair : strRest.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList parts = strPair.split(QLatin1Char('='));
                const QPushButton* pButton = Frame().GetView()->GetButton(parts[0].toInt());
                const QString strState = pButton && pButton->isEnabled() ? QStringLiteral("on") : QStringLiteral("off");
                strSeen += parts[0] + QLatin1Char('=') + strState + QLatin1Char(' ');
            }
            return strSeen.trimmed() == strRest;
        }
        if (strWhat == QLatin1String("menu") || strWhat == QLatin1String("nomenu")) {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!pMenu)
                return strWhat == QLatin1String("nomenu");
            QStringList items;
            for (const QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator() && pAction->isVisible())
                    items << ItemText(pAction) +
                                 (pAction->isEnabled() ? QStringLiteral("=on") : QStringLiteral("=off"));
            strSeen = items.join(QLatin1Char(' '));
            return strWhat == QLatin1String("menu") && strSeen == strRest;
        }
        if (strWhat == QLatin1String("dialog")) {
            strSeen = pModal ? pModal->windowTitle() : QStringLiteral("no dialog");
            return pModal && !qobject_cast<QMessageBox*>(pModal) && strSeen == strRest;
        }
        if (strWhat == QLatin1String("nodialog")) {
            strSeen = pModal ? pModal->windowTitle() : QString();
            return !pModal;
        }
        if (strWhat == QLatin1String("message")) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            // Its lines joined by single spaces, as the table writes them.
            strSeen = pBox ? pBox->text().simplified() : QStringLiteral("no message box");
            return pBox && strSeen == strRest;
        }
        if (strWhat == QLatin1String("field") || strWhat == QLatin1String("checked")) {
            const qsizetype m = strRest.indexOf(QLatin1Char(' '));
            const QString strId = strWhat == QLatin1String("field") ? strRest.left(m) : strRest;
            QWidget* pControl = nullptr;
            if (strId == QLatin1String("filename")) {
                auto* pFileDialog = qobject_cast<QFileDialog*>(pModal);
                pControl = pFileDialog ? pFileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            } else {
                pControl = Control(strId.toInt());
            }
            if (!pControl) {
                strSeen = QStringLiteral("no control ") + strId;
                return false;
            }
            if (strWhat == QLatin1String("checked")) {
                auto* pButton = qobject_cast<QAbstractButton*>(pControl);
                strSeen = pButton && pButton->isChecked() ? QStringLiteral("checked") : QStringLiteral("not checked");
                return pButton && pButton->isChecked();
            }
            auto* pEdit = qobject_cast<QLineEdit*>(pControl);
            strSeen = pEdit ? pEdit->text() : QStringLiteral("no text box");
            return pEdit && strSeen == strRest.mid(m + 1);
        }
        if (strWhat == QLatin1String("stored")) {
            bool bAll = true;
            for (const auto& [strEntry, nValue] : StoreValues(strRest)) {
                const int nDefault = strEntry == QLatin1String(SETTING_SPEED.pszEntry) ? SETTING_SPEED.nDefault : 0;
                const uint32_t nStored = GetProfileInt(SETTINGS_SECTION, strEntry, nDefault);
                strSeen += strEntry + QLatin1Char('=') + QString::number(nStored) + QLatin1Char(' ');
                bAll = bAll && nStored == static_cast<uint32_t>(nValue);
            }
            return bAll;
        }
        if (strWhat == QLatin1String("file")) {
            const auto [strName, strText] = NameAndText(strRest);
            QFile file(QDir(m_strFolder).filePath(strName));
            strSeen =
                file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("no such file");
            return file.isOpen() && strSeen == strText;
        }
        if (strWhat == QLatin1String("told"))
            return (strSeen = m_strTold).contains(strRest);
        if (strWhat == QLatin1String("help")) {
            QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(Frame().GetView());
            strSeen = pAcc ? pAcc->text(QAccessible::Help) : QStringLiteral("no accessible board");
            return strSeen == strRest;
        }
        strSeen = QStringLiteral("no such thing to see");
        return false;
    }

    std::vector<Step> m_steps;
    QString m_strFolder;
    size_t m_nNext = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nStepStart = 0;
    QString m_strTold;
};

// The steps this front end takes: those without a filter and those whose filter names "qt".
std::vector<Step> ReadTable(const QString& strPath)
{
    std::vector<Step> steps;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return steps;
    static const QRegularExpression s_filter(QStringLiteral("^\\[([a-z ]+)\\]\\s*(.*)$"));
    QTextStream in(&file);
    int nLine = 0;
    while (!in.atEnd()) {
        QString strLine = in.readLine().trimmed();
        ++nLine;
        if (strLine.isEmpty() || strLine.startsWith(QLatin1Char('#')))
            continue;
        const QString strText = strLine;
        if (const QRegularExpressionMatch match = s_filter.match(strLine); match.hasMatch()) {
            if (!match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("qt")))
                continue;
            strLine = match.captured(2);
        }
        const qsizetype n = strLine.indexOf(QLatin1Char(' '));
        steps.push_back({nLine, strText, strLine.left(n), n < 0 ? QString() : strLine.mid(n + 1)});
    }
    return steps;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Each step shows as it is done, whatever comes after it.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pommlet_shell_steps TABLE FOLDER\n");
        return 2;
    }
    std::vector<Step> steps = ReadTable(QString::fromLocal8Bit(argv[1]));
    if (steps.empty()) {
        std::fprintf(stderr, "shell steps: no steps in %s\n", argv[1]);
        return 2;
    }
    const QString strFolder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir::setCurrent(strFolder))
        return 2;
    // The profile as the program points it, so that the table's store is the program's own.
    SetRegistryKey(QStringLiteral("Vessamor"));
    CShellSteps run(std::move(steps), strFolder);
    return run.Run();
}
