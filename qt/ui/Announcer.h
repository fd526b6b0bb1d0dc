// Says a line to a screen reader without moving the keyboard focus: each line is an accessible
// notification of its own, shown once. What a window says while it is not the active one waits until
// it is, so that the reader's presentation of the window coming back does not cut it off.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>

class CAnnouncer : public QObject, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // pOwner: the widget the lines come from; they are shown as its notifications.
    explicit CAnnouncer(QWidget* pOwner);
    ~CAnnouncer() override;
    CAnnouncer(const CAnnouncer&) = delete;
    CAnnouncer& operator=(const CAnnouncer&) = delete;

    // Tells a screen reader strText, now or once the owner's window is active again (no notification
    // is made while no assistive technology listens, but the line is still said: shown).
    void Announce(const QString& strText);
    // Lines said but still waiting for the owner's window.
    const QStringList& Pending() const { return m_pending; }

    // How many of the latest notifications stay alive for a reader that reads them late, and how many
    // lines wait at most for the window.
    static constexpr size_t KEPT = 8;

    // QAccessible::ActivationObserver: the bridge to a reader came up (or went down).
    void accessibilityActiveChanged(bool bActive) override;

signals:
    // A line went out to the reader (or would have, had one listened).
    void shown(const QString& strText);
    // The bridge to a reader has come up, once this turn of the event loop is over.
    void readerArrived();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Show(const QString& strText);
    void ShowPending();
    // The notification itself.
    void Send(const QString& strText);

    QPointer<QWidget> m_pOwner;
    QPointer<QWidget> m_pWatched; // the owner's window, watched for its activation
    QStringList m_pending;
    QString m_strUnsent; // the latest line shown while no bridge to a reader was up
    std::deque<QAccessible::Id> m_ids;
};
