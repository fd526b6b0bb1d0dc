// Entry point of 12Pommlet.
#include "CommandLineInfo.h"
#include "DovetarnApp.h"
#include "MainFrame.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    // What needs no window is answered before Qt looks for a display, so --help, --version and a
    // wrong command line work anywhere.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    CCommandLineInfo cmdInfo;
    cmdInfo.ParseCommandLine(args);
    if (const int nAnswered = cmdInfo.AnswerWithoutWindow(); nAnswered >= 0)
        return nAnswered;

    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();
    if (!pApp->InitInstance())
        return pApp->ExitInstance();

    int nResult = 0;
    if (!cmdInfo.m_strScreenshot.isEmpty()) {
        // The window as first shown, menu and status bar included, drawn without a screen.
        QCoreApplication::processEvents();
        const QPixmap shot = pApp->GetMainWnd()->grab();
        if (!shot.save(cmdInfo.m_strScreenshot, "PNG")) {
            std::fprintf(stderr, "12Pommlet: cannot write %s\n", qPrintable(cmdInfo.m_strScreenshot));
            nResult = 1;
        }
    } else {
        nResult = QApplication::exec();
    }
    const int nExit = pApp->ExitInstance();
    return nResult != 0 ? nResult : nExit;
}
