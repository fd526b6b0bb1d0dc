// Soak: whole games through the real board view, offscreen, with clicks and ticks delivered as
// events and every message box answered. Reports games played, resident memory before and after,
// and the raster layer's live objects; fails when an object is left or memory grew past a limit.
#include "DovetarnApp.h"
#include "DovetarnView.h"
#include "GdiDefs.h"
#include "MainFrame.h"
#include "MisereNim.h"
#include "Resource.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <unistd.h>
#include <vector>

namespace {

long ResidentKiB()
{
    long nPages = 0;
    if (FILE* pFile = std::fopen("/proc/self/statm", "r")) {
        long nSize = 0;
        if (std::fscanf(pFile, "%ld %ld", &nSize, &nPages) != 2)
            nPages = 0;
        std::fclose(pFile);
    }
    return nPages * (::sysconf(_SC_PAGESIZE) / 1024);
}

class CSoak {
public:
    CSoak(CMainFrame& frame, unsigned nSeed) : m_frame(frame), m_view(*frame.GetView()), m_rand(nSeed)
    {
        // Every message box is answered as soon as it is up, also inside nested loops.
        m_closer.setInterval(0);
        QObject::connect(&m_closer, &QTimer::timeout, [this] {
            if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                const QString strText = pBox->text();
                if (strText.startsWith(QLatin1String("YOU LOSE!!")) ||
                    strText.startsWith(QLatin1String("Congratulations!!")))
                    ++m_nGames;
                pBox->accept();
            }
        });
        m_closer.start();
    }

    long Games() const { return m_nGames; }

    // Plays until nGames more games have ended with a win.
    void Play(long nGames)
    {
        const long nTarget = m_nGames + nGames;
        while (m_nGames < nTarget)
            Step();
    }

private:
    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rand); }

    void Step()
    {
        CTurnCycle& turns = m_view.GetTurnCycle();
        const GamePhase nPhase = turns.GetPhase();
        if (nPhase == PHASE_COMPUTER || nPhase == PHASE_COMPUTER_PICKED) {
            QTimerEvent tick(1);
            QApplication::sendEvent(&m_view, &tick);
            return;
        }
        if (nPhase == PHASE_NOT_STARTED) {
            m_bPerfect = Random(2) == 0;
            if (Random(3) == 0) {
                Click(IDC_COMPUTER_START);
                return;
            }
        } else {
            // Now and then a game is abandoned: given up, or replaced by a new one with Ctrl+N.
            const int nOdd = Random(200);
            if (nOdd == 0) {
                Click(IDC_GIVE_UP);
                return;
            }
            if (nOdd == 1) {
                QTest::keyClick(&m_frame, Qt::Key_N, Qt::ControlModifier);
                m_view.GetTurnCycle().ResetGame(); // in case the shortcut did not reach the window
                return;
            }
        }
        HumanMove();
    }

    void Click(int nId)
    {
        if (QPushButton* pButton = m_view.GetButton(nId); pButton && pButton->isEnabled())
            QTest::mouseClick(pButton, Qt::LeftButton);
    }

    void HumanMove()
    {
        CBoard& board = m_view.GetBoard();
        board.UpdateCounts();
        std::array<int, 3> n{board.GetCount(0), board.GetCount(1), board.GetCount(2)};
        const int nTotal = n[0] + n[1] + n[2];
        int nStack = -1;
        int nTake = 0;
        if (m_bPerfect) {
            // A winning move never takes the last piece: that loses.
            if (const std::vector<NimMove> moves = WinningMoves({n[0], n[1], n[2]}); !moves.empty()) {
                nStack = moves.front().nStack;
                nTake = moves.front().n;
            }
        }
        while (nStack < 0) {
            const int s = Random(3);
            if (n[s] == 0)
                continue;
            nStack = s;
            // Never every piece on the board: one is always left for someone.
            const int nMost = std::min(n[s], nTotal - 1);
            nTake = 1 + Random(std::max(1, nMost));
        }
        // Positions are those of the latest paint.
        m_view.grab();
        for (int j = 0; j < SlotsInStack(nStack) && nTake > 0; ++j) {
            CPiece& piece = board.PieceAt(nStack, j);
            if (piece.GetState() != PIECE_PRESENT)
                continue;
            QTest::mouseClick(&m_view, Qt::LeftButton, {}, ClickPointOf(piece.GetRect(), j));
            --nTake;
        }
        if (Random(2) == 0)
            QTest::mouseClick(&m_view, Qt::RightButton, {}, QPoint(5, 5));
        else
            Click(IDC_REMOVE);
    }

    // A point of the piece that no other present piece covers later in visiting order.
    static QPoint ClickPointOf(const CRect& rc, int nSlot)
    {
        if (nSlot == 4)
            return {rc.left + rc.Width() / 2, rc.top + rc.Height() / 2};
        const int x = (nSlot == 0 || nSlot == 1) ? rc.left + 5 : rc.right - 5;
        const int y = (nSlot == 0 || nSlot == 2) ? rc.top + 5 : rc.bottom - 5;
        return {x, y};
    }

    CMainFrame& m_frame;
    CDovetarnView& m_view;
    std::mt19937 m_rand;
    QTimer m_closer;
    long m_nGames = 0;
    bool m_bPerfect = false;
};

// The offscreen platform says for every message box that it cannot pass on size hints.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
{
    if (strMessage.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, strMessage)));
}

} // namespace

int main(int argc, char* argv[])
{
    long nGames = 10000;
    long nMaxGrowthKiB = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--games") == 0)
            nGames = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--max-growth-kib") == 0)
            nMaxGrowthKiB = std::atol(argv[i + 1]);
    }
    // Never the player's own profile, and no screen needed.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    CDovetarnApp* pApp = AfxGetApp();
    pApp->SetCommandLine({QStringLiteral("12Pommlet")});
    if (!pApp->InitInstance())
        return 2;
    CMainFrame& frame = *pApp->GetMainWnd();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 2;
    frame.activateWindow();

    CSoak soak(frame, 12345u);
    // A warm-up, so that what the first games allocate once is not counted as growth.
    const long nWarmUp = std::max(1L, nGames / 100);
    soak.Play(nWarmUp);
    const long nBefore = ResidentKiB();
    const GDI_LIVE_OBJECTS objectsBefore = GdiLiveObjects();
    soak.Play(nGames);
    const long nAfter = ResidentKiB();
    const GDI_LIVE_OBJECTS objectsAfter = GdiLiveObjects();

    std::printf("games played: %ld (after %ld warm-up games)\n", nGames, nWarmUp);
    std::printf("resident memory: %ld KiB before, %ld KiB after, growth %ld KiB\n", nBefore, nAfter, nAfter - nBefore);
    std::printf("live raster objects: %d contexts, %d bitmaps before; %d contexts, %d bitmaps after\n",
                objectsBefore.nDCs, objectsBefore.nBitmaps, objectsAfter.nDCs, objectsAfter.nBitmaps);
    pApp->ExitInstance();
    int nResult = 0;
    if (!(objectsAfter == objectsBefore)) {
        std::printf("FAIL: raster objects left behind\n");
        nResult = 1;
    }
    if (nMaxGrowthKiB >= 0 && nAfter - nBefore > nMaxGrowthKiB) {
        std::printf("FAIL: memory grew by more than %ld KiB\n", nMaxGrowthKiB);
        nResult = 1;
    }
    return nResult;
}
