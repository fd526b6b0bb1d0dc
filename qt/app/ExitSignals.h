// SIGTERM and SIGHUP (logout, kill, a session manager) end the program the way File > Exit does.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

class CExitSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP for the rest of the process. Needs no Qt application object: a
    // signal that comes before one exists is held until a CExitSignals object watches for it.
    static void CatchForGood();

    // Watches for the signals from now on (catching them until it goes, unless they are caught for
    // good); exit runs once every menu, dialog and message box has been closed without its OK
    // taking effect. Either way, a signal the process was started with ignored (as under nohup)
    // stays ignored.
    explicit CExitSignals(std::function<void()> exit, QObject* pParent = nullptr);
    // Puts back what was there before, if this object caught the signals.
    ~CExitSignals() override;

    // A signal has come, whether or not exit could act on it yet.
    bool IsExitRequested() const { return m_bExitRequested; }

private:
    void OnSignal();
    void CloseNext();

    QSocketNotifier* m_pNotifier = nullptr;
    QTimer m_closing;
    std::function<void()> m_exit;
    bool m_bRestore = false;
    bool m_bExitRequested = false;
};
