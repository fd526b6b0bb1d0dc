// SIGTERM and SIGHUP (logout, kill, a session manager) end the program the way File > Exit does.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QSocketNotifier;

class CExitSignals : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM and SIGHUP from now on; pExit runs once every menu, dialog and message box
    // has been closed without its OK taking effect.
    explicit CExitSignals(std::function<void()> exit, QObject* pParent = nullptr);
    ~CExitSignals() override;

private:
    void OnSignal();
    void CloseNext();

    QSocketNotifier* m_pNotifier = nullptr;
    QTimer m_closing;
    std::function<void()> m_exit;
};
