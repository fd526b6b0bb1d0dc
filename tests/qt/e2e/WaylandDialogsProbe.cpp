// Test helper for the Wayland run: starts the game, opens Option, then a message box, and prints how each
// window stands with the compositor: whether the toolkit decorates it (its frame), whether it is frameless,
// transient for the main window, and whether a title bar of ours with a close button stands in, which is
// then clicked. Prints "main frame L T R B" first, "closed" after each close.
#include "DovetarnApp.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "Resource.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

void Print(const char* pszWhat, const QMargins& margins)
{
    std::printf("%s frame %d %d %d %d\n", pszWhat, margins.left(), margins.top(), margins.right(), margins.bottom());
    std::fflush(stdout);
}

// Waits in the event loop until fn() holds, for at most 20 s.
bool WaitFor(const std::function<bool()>& fn)
{
    QElapsedTimer clock;
    clock.start();
    while (!fn()) {
        if (clock.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The modal window on screen now, once the compositor has shown it: how it stands, then its own close
// button (when it has one) clicked. Called from within its modal loop.
void Report(const char* pszWhat, QWindow* pMain)
{
    QWidget* pModal = nullptr;
    if (!WaitFor([&] {
            pModal = QApplication::activeModalWidget();
            return pModal != nullptr && pModal->windowHandle() != nullptr && pModal->windowHandle()->isExposed();
        })) {
        std::printf("%s never showed\n", pszWhat);
        QApplication::exit(1);
        return;
    }
    QWindow* pWindow = pModal->windowHandle();
    Print(pszWhat, pWindow->frameMargins());
    std::printf("%s frameless %d transient %d\n", pszWhat, (pWindow->flags() & Qt::FramelessWindowHint) ? 1 : 0,
                pWindow->transientParent() == pMain ? 1 : 0);
    QWidget* pBar = pModal->findChild<QWidget*>(QStringLiteral("pommlet-title-bar"));
    auto* pClose = pBar != nullptr ? pBar->findChild<QToolButton*>() : nullptr;
    std::printf("%s own-title-bar %d height %d\n", pszWhat, pClose != nullptr ? 1 : 0,
                pBar != nullptr ? pBar->height() : 0);
    std::fflush(stdout);
    if (pClose != nullptr)
        pClose->click();
    else
        pModal->close();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();
    pApp->SetCommandLine({QStringLiteral("12Pommlet")});
    if (!pApp->InitInstance())
        return 3;
    CMainFrame* pFrame = pApp->GetMainWnd();
    if (!WaitFor([&] { return pFrame->windowHandle() != nullptr && pFrame->windowHandle()->isExposed(); }))
        return 4;
    QWindow* pMain = pFrame->windowHandle();
    Print("main", pMain->frameMargins());

    int nStatus = 0;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [pMain] { Report("option", pMain); });
        pFrame->OnCommand(ID_GAME_OPTION);
        std::printf("closed\n");
        QTimer::singleShot(0, [pMain] { Report("message", pMain); });
        ShowMessageBox(pFrame, QStringLiteral("Try again!"));
        std::printf("closed\n");
        std::fflush(stdout);
        QApplication::exit(nStatus);
    });
    nStatus = QApplication::exec();
    pApp->ExitInstance();
    return nStatus;
}
