// Entry point of 12Pommlet.
#include "DovetarnApp.h"
#include "MainFrame.h"

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();

    QString strScreenshot;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype nAt = args.indexOf(QStringLiteral("--screenshot"));
    if (nAt >= 0) {
        if (nAt + 1 >= args.size()) {
            std::fprintf(stderr, "12Pommlet: --screenshot needs a file name\n");
            return 2;
        }
        strScreenshot = args.at(nAt + 1);
    }

    if (!pApp->InitInstance())
        return 1;

    int nResult = 0;
    if (!strScreenshot.isEmpty()) {
        // The window as first shown, menu and status bar included, drawn without a screen.
        QCoreApplication::processEvents();
        const QPixmap shot = pApp->GetMainWnd()->grab();
        if (!shot.save(strScreenshot, "PNG")) {
            std::fprintf(stderr, "12Pommlet: cannot write %s\n", qPrintable(strScreenshot));
            nResult = 1;
        }
    } else {
        nResult = QApplication::exec();
    }
    pApp->ExitInstance();
    return nResult;
}
