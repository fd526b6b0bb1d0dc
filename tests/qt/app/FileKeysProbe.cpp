// Test helper: starts the game, answers one file dialog with a path and runs Ctrl+O or Ctrl+S, so that
// tests can run the file keys as a user without root's privileges.
#include "Document.h"
#include "DovetarnApp.h"
#include "MainFrame.h"
#include "Resource.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

// file_keys_probe open|save PATH
// prints every message box as "message: TEXT" (line feeds as " | "), then "document: PATH".
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3 || (std::strcmp(argv[1], "open") != 0 && std::strcmp(argv[1], "save") != 0))
        return 2;
    const QString strPath = QString::fromLocal8Bit(argv[2]);
    CDovetarnApp* pApp = AfxGetApp();
    pApp->SetCommandLine({QStringLiteral("12Pommlet")});
    if (!pApp->InitInstance())
        return 3;
    pApp->SetPromptFileNameHook([&strPath](QString& strFileName, bool) {
        strFileName = strPath;
        return true;
    });

    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("message: %s\n", qPrintable(pBox->text().replace(QLatin1Char('\n'), QStringLiteral(" | "))));
            pBox->accept();
        }
    });
    closer.start(5);

    pApp->GetMainWnd()->OnCommand(std::strcmp(argv[1], "open") == 0 ? ID_FILE_OPEN : ID_FILE_SAVE);
    std::printf("document: %s\n", qPrintable(pApp->GetDocument()->GetPathName()));
    pApp->ExitInstance();
    return 0;
}
