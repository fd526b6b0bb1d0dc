// Lines for a screen reader as notifications: an object of the role a reader speaks as it shows,
// whatever has the focus.
#include "Announcer.h"

#include <QEvent>
#include <QWindow>

#include <utility>

namespace {

// One line, said once. Its parent is the owner, but it is no child of the owner's: it is never
// reached by walking the window, only told of.
class CNoticeAccessible : public QAccessibleInterface {
public:
    CNoticeAccessible(QWidget* pOwner, QString strText) : m_pOwner(pOwner), m_strText(std::move(strText)) {}

    bool isValid() const override { return !m_pOwner.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pOwner ? m_pOwner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_pOwner ? QAccessible::queryAccessibleInterface(m_pOwner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? m_strText : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_pOwner ? QRect(m_pOwner->mapToGlobal(QPoint(0, 0)), m_pOwner->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QPointer<QWidget> m_pOwner;
    QString m_strText;
};

} // namespace

CAnnouncer::CAnnouncer(QWidget* pOwner) : m_pOwner(pOwner)
{
    QAccessible::installActivationObserver(this);
}

CAnnouncer::~CAnnouncer()
{
    QAccessible::removeActivationObserver(this);
    for (const QAccessible::Id id : m_ids)
        QAccessible::deleteAccessibleInterface(id);
}

void CAnnouncer::accessibilityActiveChanged(bool bActive)
{
    // A program just started has its window before its bridge to the reader is up; a reader started
    // later finds the game under way. Either way the latest line goes out once the bridge is there.
    if (bActive)
        QMetaObject::invokeMethod(
            this,
            [this] {
                emit readerArrived();
                if (!m_strUnsent.isEmpty() && QAccessible::isActive())
                    Send(std::exchange(m_strUnsent, QString()));
            },
            Qt::QueuedConnection);
}

void CAnnouncer::Announce(const QString& strText)
{
    if (m_pOwner.isNull() || strText.isEmpty())
        return;
    QWidget* pWindow = m_pOwner->window();
    if (pWindow->isActiveWindow() && m_pending.isEmpty()) {
        Show(strText);
        return;
    }
    // Said behind a dialog or a message box: heard once the window is back and its focus told.
    if (pWindow != m_pWatched) {
        if (m_pWatched)
            m_pWatched->removeEventFilter(this);
        m_pWatched = pWindow;
        pWindow->installEventFilter(this);
    }
    m_pending.append(strText);
    while (static_cast<size_t>(m_pending.size()) > KEPT)
        m_pending.removeFirst();
}

bool CAnnouncer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pWatched && pEvent->type() == QEvent::WindowActivate && !m_pending.isEmpty()) {
        // The activation is followed by the focus's own events, which a reader presents first and
        // which would cut off anything said before them: two turns of the event loop later they are out.
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { ShowPending(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CAnnouncer::ShowPending()
{
    if (m_pOwner.isNull() || !m_pOwner->window()->isActiveWindow())
        return;
    const QStringList pending = std::exchange(m_pending, QStringList());
    for (const QString& strText : pending)
        Show(strText);
}

void CAnnouncer::Show(const QString& strText)
{
    emit shown(strText);
    if (!QAccessible::isActive()) {
        m_strUnsent = strText;
        return;
    }
    Send(strText);
}

void CAnnouncer::Send(const QString& strText)
{
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(new CNoticeAccessible(m_pOwner, strText));
    m_ids.push_back(id);
    while (m_ids.size() > KEPT) {
        QAccessible::deleteAccessibleInterface(m_ids.front());
        m_ids.pop_front();
    }
    QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}
