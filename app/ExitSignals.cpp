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

int s_pipe[2] = {-1, -1};

extern "C" void OnExitSignal(int)
{
    const int nSaved = errno;
    const char c = 1;
    // A full pipe already holds a request: nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t n = ::write(s_pipe[1], &c, 1);
    errno = nSaved;
}

} // namespace

CExitSignals::CExitSignals(std::function<void()> exit, QObject* pParent) : QObject(pParent), m_exit(std::move(exit))
{
    if (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_pNotifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CExitSignals::OnSignal);
    m_closing.setInterval(10);
    connect(&m_closing, &QTimer::timeout, this, &CExitSignals::CloseNext);

    struct sigaction action {};
    action.sa_handler = OnExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

CExitSignals::~CExitSignals()
{
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

void CExitSignals::OnSignal()
{
    char buffer[16];
    while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
    }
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
