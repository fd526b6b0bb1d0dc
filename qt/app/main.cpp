// Entry point of 12Pommlet.
#include "CommandLineInfo.h"
#include "Display.h"
#include "DovetarnApp.h"
#include "ExitSignals.h"
#include "MainFrame.h"
#include "QtOptions.h"
#include "Resource.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Qt ends with an abort when no platform can start (no display, a broken plugin). Said here in one
// line instead, with the exit status of any other failure; the warnings that lead up to it are
// kept back, since this line says what they would.
QStringList s_startupWarnings;

void OnStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& strMessage)
{
    if (type != QtFatalMsg) {
        s_startupWarnings << strMessage;
        return;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    std::fprintf(stderr, "12Pommlet: cannot open the display \"%s\" with the \"%s\" platform\n", display.constData(),
                 platform.isEmpty() ? "xcb" : platform.constData());
    std::fflush(stderr);
    std::_Exit(1);
}

QtMessageHandler s_previousHandler = nullptr;

// Qt tells that the display's connection broke, then ends the process with exit(1): what can be
// kept without the display is written while the program still stands.
void OnRunMessage(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (s_previousHandler != nullptr)
        s_previousHandler(type, context, strMessage);
    if (type == QtWarningMsg && IsDisplayConnectionBroken())
        AfxGetApp()->OnDisplayLost();
}

} // namespace

int main(int argc, char* argv[])
{
    // What needs no window is answered before Qt looks for a display, so --help, --version and a
    // wrong command line work anywhere.
    CCommandLineInfo cmdInfo(QT_OPTIONS);
    cmdInfo.ParseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (const int nAnswered = cmdInfo.AnswerWithoutWindow(); nAnswered >= 0)
        return nAnswered;
    // A name that is not valid in the system's encoding cannot be turned back into the bytes that
    // name the file, so the file cannot be reached: said so, rather than that it does not exist.
    const QString strFileName = QFile::decodeName(cmdInfo.m_strFileName.c_str());
    if (QFile::encodeName(strFileName).toStdString() != cmdInfo.m_strFileName) {
        std::fprintf(stderr, "12Pommlet: Cannot open \"%s\". Its name is not valid in the system's encoding.\n",
                     qPrintable(strFileName));
        return EXIT_STATUS_FAILURE;
    }

    // Logout and kill take the way of File > Exit, so the recent-file list is written as always:
    // caught from here to the very end, so that neither a signal during start-up (a message box
    // of the command line's file included) nor a second one while the program ends cuts it short.
    // Printing and the screenshot end by themselves, and may be ended by a signal as any tool.
    const bool bInteractive = cmdInfo.m_strScreenshot.empty() && cmdInfo.m_nShellCommand != CCommandLineInfo::FilePrint;
    if (bInteractive)
        CExitSignals::CatchForGood();

    const QtMessageHandler previous = qInstallMessageHandler(OnStartupMessage);
    QApplication app(argc, argv);
    s_previousHandler = previous;
    qInstallMessageHandler(OnRunMessage);
    for (const QString& strWarning : std::as_const(s_startupWarnings))
        std::fprintf(stderr, "%s\n", qPrintable(strWarning));
    CDovetarnApp* pApp = AfxGetApp();
    std::optional<CExitSignals> exitSignals;
    if (bInteractive) {
        exitSignals.emplace([pApp] {
            if (CMainFrame* pFrame = pApp->GetMainWnd())
                pFrame->OnCommand(ID_APP_EXIT);
        });
    }
    if (!pApp->InitInstance())
        return pApp->ExitInstance();

    int nResult = 0;
    if (!cmdInfo.m_strScreenshot.empty()) {
        // The window as first shown, menu and status bar included, drawn without a screen.
        QCoreApplication::processEvents();
        const QPixmap shot = pApp->GetMainWnd()->grab();
        if (!shot.save(QFile::decodeName(cmdInfo.m_strScreenshot.c_str()), "PNG")) {
            std::fprintf(stderr, "12Pommlet: cannot write %s\n", cmdInfo.m_strScreenshot.c_str());
            nResult = EXIT_STATUS_FAILURE;
        }
    } else if (!exitSignals || !exitSignals->IsExitRequested()) {
        nResult = QApplication::exec();
    }
    const int nExit = pApp->ExitInstance();
    return nResult != 0 ? nResult : nExit;
}
