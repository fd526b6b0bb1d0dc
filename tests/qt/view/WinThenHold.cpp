// Test helper: plays the game to a human win and holds its message up, for a test that kills it then.
#include "DovetarnApp.h"
#include "DovetarnView.h"
#include "MainFrame.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();
    if (!pApp->InitInstance())
        return 1;
    CDovetarnView& view = *pApp->GetMainWnd()->GetView();
    CBoard& board = view.GetBoard();

    // Say so once the result's message box is up, then leave it there.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::printf("MESSAGE UP\n");
            std::fflush(stdout);
            watch.stop();
        }
    });
    watch.start(10);

    // Two pieces left; the human takes one and the computer is left with the last.
    QTimer::singleShot(0, [&] {
        view.GetTurnCycle().SetInterval(10);
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s); ++j)
                if (s != 0 || j > 1)
                    board.PieceAt(s, j).SetState(PIECE_REMOVED);
        view.repaint();
        const CRect rc = board.PieceAt(0, 0).GetRect();
        view.OnLButtonDown(QPoint(rc.left + 5, rc.top + 5));
        view.OnRButtonDown();
    });
    const int nResult = QApplication::exec();
    pApp->ExitInstance();
    return nResult;
}
