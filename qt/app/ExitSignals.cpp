// SIGTERM and SIGHUP through a pipe to the event loop: the handler itself only writes one byte.
#include "ExitSignals.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int EXIT_SIGNALS[] = {SIGTERM, SIGHUP};

int s_pipe[2] = {-1, -1};
// What each signal did before it was caught, in the order of EXIT_SIGNALS.
struct sigaction s_previous[std::size(EXIT_SIGNALS)];
bool s_bCaught = false;

extern "C" void OnExitSignal(int)
{
    const int nSaved = errno;
    const char c = 1;
    // A full pipe already holds a request: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &c, 1);
    errno = nSaved;
}

// False when they were caught already, or cannot be (no pipe).
bool Catch()
{
    if (s_bCaught || (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0))
        return false;
    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(EXIT_SIGNALS); ++i) {
        ::sigaction(EXIT_SIGNALS[i], nullptr, &s_previous[i]);
        // Started with the signal ignored (nohup, a service manager): it was meant not to end us.
        if (s_previous[i].sa_handler != SIG_IGN)
            ::sigaction(EXIT_SIGNALS[i], &action, nullptr);
    }
    s_bCaught = true;
    return true;
}

void Restore()
{
    for (size_t i = 0; i < std::size(EXIT_SIGNALS); ++i)
        ::sigaction(EXIT_SIGNALS[i], &s_previous[i], nullptr);
    s_bCaught = false;
}

} // namespace

void CExitSignals::CatchForGood()
{
    Catch();
}

CExitSignals::CExitSignals(std::function<void()> exit, QObject* pParent)
    : QObject(pParent), m_exit(std::move(exit)), m_bRestore(Catch())
{
    if (s_pipe[0] < 0)
        return;
    // A signal that came before this object was made is in the pipe already and shows at once.
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CExitSignals::OnSignal);
    m_closing.setInterval(10);
    connect(&m_closing, &QTimer::timeout, this, &CExitSignals::CloseNext);
}

CExitSignals::~CExitSignals()
{
    if (m_bRestore)
        Restore();
}

void CExitSignals::OnSignal()
{
    char buffer[16];
    while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
    }
    m_bExitRequested = true;
    if (!m_closing.isActive())
        m_closing.start();
    CloseNext();
}

// One step at a time: each menu or modal window runs a loop of its own, which must unwind before
// the one beneath it can be closed and before the main window may go.
void CExitSignals::CloseNext()
{
    if (QWidget* pPopup = QApplication::activePopupWidget()) {
        pPopup->close();
        return;
    }
    if (QWidget* pModal = QApplication::activeModalWidget()) {
        // Rejected, never accepted: a dialog's OK and its writes do not happen.
        if (auto* pDialog = qobject_cast<QDialog*>(pModal))
            pDialog->reject();
        else
            pModal->close();
        return;
    }
    m_closing.stop();
    if (m_exit)
        m_exit();
}
