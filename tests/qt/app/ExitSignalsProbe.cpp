// Catches the exit signals before any Qt application object exists, as the program does, and takes
// a SIGTERM right then; prints "exit" once a watcher made afterwards has acted on it.
#include "ExitSignals.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    CExitSignals::CatchForGood();
    ::raise(SIGTERM);
    QApplication app(argc, argv);
    const CExitSignals exitSignals([] {
        std::printf("exit\n");
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}
