// Entry point of 12Pommlet.
#include "CommandLineInfo.h"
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

    const QtMessageHandler previous = qInstallMessageHandler(OnStartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString& strWarning : std::as_const(s_startupWarnings))
        std::fprintf(stderr, "%s\n", qPrintable(strWarning));
    CDovetarnApp* pApp = AfxGetApp();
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
    } else {
        // Logout and kill take the way of File > Exit, so the recent-file list is written as always.
        const CExitSignals exitSignals([pApp] {
            if (CMainFrame* pFrame = pApp->GetMainWnd())
                pFrame->OnCommand(ID_APP_EXIT);
        });
        nResult = QApplication::exec();
    }
    const int nExit = pApp->ExitInstance();
    return nResult != 0 ? nResult : nExit;
}
