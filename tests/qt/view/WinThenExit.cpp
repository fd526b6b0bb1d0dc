// Test helper: the real application plays one human win, opens four recent files' worth of list, then
// ends the way File > Exit does. It says on standard output how long the win held the window ("WIN ms",
// from the winning move to its message), every message box it pressed OK on ("BOX text"), and how long
// the exit took ("EXIT ms"). It says "READY" and waits for a line on standard input before the win, so
// that several copies can win at once, and again after the win before it ends.
#include "DovetarnApp.h"
#include "DovetarnView.h"
#include "MainFrame.h"
#include "MessageBoxCloser.h"
#include "Resource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTimerEvent>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();
    if (!pApp->InitInstance())
        return 1;
    for (int i = 1; i <= 4; ++i)
        pApp->AddToRecentFileList(QStringLiteral("/tmp/pommlet-recent-%1.pom").arg(i));
    CDovetarnView& view = *pApp->GetMainWnd()->GetView();
    CBoard& board = view.GetBoard();

    size_t nSaid = 0;
    CMessageBoxCloser closer;
    QTimer say;
    QObject::connect(&say, &QTimer::timeout, [&] {
        for (; nSaid < closer.Texts().size(); ++nSaid)
            std::printf("BOX %s\n", qPrintable(QString(closer.Texts()[nSaid]).replace(QLatin1Char('\n'), "|")));
        std::fflush(stdout);
    });
    say.start(5);

    // Two pieces left; the human takes one and the computer is left with the last.
    QTimer::singleShot(0, [&] {
        std::printf("READY\n");
        std::fflush(stdout);
        while (std::getchar() != '\n' && !std::feof(stdin)) {
        }
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s); ++j)
                if (s != 0 || j > 1)
                    board.PieceAt(s, j).SetState(PIECE_REMOVED);
        board.UpdateCounts();
        view.GetTurnCycle().ClickPiece(&board.PieceAt(0, 0));
        view.GetTurnCycle().RightClick();
        QElapsedTimer held;
        held.start();
        const size_t nShown = closer.Texts().size();
        for (int t = 0; t < 10 && closer.Texts().size() == nShown; ++t) {
            QTimerEvent event(1);
            QApplication::sendEvent(&view, &event);
        }
        std::printf("WIN %lld\n", static_cast<long long>(held.elapsed()));
        std::fflush(stdout);
        // The test may change what holds the profile first: a line on standard input says go.
        while (std::getchar() != '\n' && !std::feof(stdin)) {
        }
        pApp->GetMainWnd()->OnCommand(ID_APP_EXIT);
    });
    const int nResult = QApplication::exec();
    QElapsedTimer ending;
    ending.start();
    const int nExit = pApp->ExitInstance();
    say.stop();
    for (; nSaid < closer.Texts().size(); ++nSaid)
        std::printf("BOX %s\n", qPrintable(QString(closer.Texts()[nSaid]).replace(QLatin1Char('\n'), "|")));
    std::printf("EXIT %lld\n", static_cast<long long>(ending.elapsed()));
    return nResult != 0 ? nResult : nExit;
}
