// SIGTERM and SIGHUP while a menu, message box, dialog or file dialog is open: it closes without its
// OK taking effect, then the program leaves the way File > Exit does.
#include "ViewFixture.h"

#include "DovetarnApp.h"
#include "ExitSignals.h"
#include "MessageBox.h"
#include "OptionDlg.h"
#include "Profile.h"
#include "Resource.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

#include <csignal>
#include <functional>

namespace {

// One way of blocking the program in a nested event loop, paired with the signal that has to end
// it.
struct SignalCase {
    const char* pszName;
    int nSignal;
    std::function<void(CMainFrame&)> open;     // returns once what it opened is closed
    std::function<bool(CMainFrame&)> isUpThen; // true once it is up (and whatever the user does there is done)
};

} // namespace

// Each case blocks inside open while a timer, served by that same nested loop, waits for the
// window and raises the signal.
TEST_F(ViewTest, TerminationSignalsCloseWhatIsOpenWithoutItsOkAndExitTheOrderlyWay)
{
    const QString strSpeed = QStringLiteral("Speed");
    // Level 1 is the 700 ms period; the option case picks Fast, level 2 and 300 ms, so an OK
    // taking effect would show in both final checks.
    ASSERT_TRUE(WriteProfileInt(QStringLiteral("Settings"), strSpeed, 1));
    const SignalCase cases[] = {
        {"menu", SIGTERM,
         [](CMainFrame& frame) {
             QMenu* pMenu = frame.menuBar()->actions().constFirst()->menu();
             ASSERT_NE(pMenu, nullptr);
             pMenu->exec(frame.mapToGlobal(QPoint(10, 10)));
         },
         [](CMainFrame&) { return QApplication::activePopupWidget() != nullptr; }},
        {"message box", SIGHUP, [](CMainFrame& frame) { ShowMessageBox(&frame, QStringLiteral("a message")); },
         [](CMainFrame&) { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }},
        {"option dialog", SIGTERM, [](CMainFrame& frame) { frame.OnCommand(ID_GAME_OPTION); },
         [](CMainFrame&) {
             // The cast also gives null while no modal widget is up, so the poll tries again 10 ms
             // later.
             auto* pDlg = qobject_cast<COptionDlg*>(QApplication::activeModalWidget());
             if (pDlg == nullptr)
                 return false;
             pDlg->GetButton(IDC_SPEED_FAST)->click(); // chosen, never confirmed
             return true;
         }},
        {"file dialog", SIGHUP,
         [](CMainFrame& frame) {
             EXPECT_NE(
                 CDovetarnApp::CreateFileDialog(&frame, true, QString(), {QStringLiteral("All Files (*.*)")})->exec(),
                 QDialog::Accepted);
         },
         [](CMainFrame&) { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; }},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        bool bExited = false;
        // The callback only sets a flag, so the test process lives on to run the next case.
        const CExitSignals exitSignals([&] { bExited = true; });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (c.isUpThen(*m_pFrame)) {
                // Stopped first, so that later timeouts cannot raise the signal a second time.
                poll.stop();
                ::raise(c.nSignal);
            }
        });
        poll.start(10);
        c.open(*m_pFrame);
        // Still active means open returned before isUpThen was ever true, so no signal was raised.
        EXPECT_FALSE(poll.isActive()) << "never came up";
        // The exit callback may come only after open has returned, so events are processed until
        // it does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bExited; }, 5000));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The default 9 differs from both levels, so a lost entry fails too.
        EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), strSpeed, 9), 1u);
        EXPECT_EQ(Turns().GetInterval(), 700u);
    }
}
