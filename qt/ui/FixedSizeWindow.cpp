// Fixed-size windows that a compositor still maximizes or makes full screen.
#include "FixedSizeWindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class CMaximizeHonour : public QObject {
public:
    CMaximizeHonour(QWidget* pWindow, QWidget* pContent) : QObject(pWindow), m_pWindow(pWindow), m_pContent(pContent)
    {
        pWindow->installEventFilter(this);
        WatchWindowHandle();
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pWatched != m_pWindow)
            return false;
        switch (pEvent->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
            WatchWindowHandle();
            break;
        case QEvent::WindowStateChange:
            // The state the compositor has applied.
            Apply(m_pWindow->windowState(), true);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool IsLarge(Qt::WindowStates states)
    {
        return (states & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    }

    // The title bar's button asks the native window directly, before the compositor answers: the
    // limit goes at once, so that the size the compositor then sends is taken.
    void WatchWindowHandle()
    {
        QWindow* pHandle = m_pWindow->windowHandle();
        if (pHandle == nullptr || pHandle == m_pHandle)
            return;
        m_pHandle = pHandle;
        connect(
            pHandle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) { Apply(state, false); },
            Qt::DirectConnection);
    }

    void Apply(Qt::WindowStates states, bool bApplied)
    {
        if (IsLarge(states)) {
            if (!m_normal.isValid()) {
                m_normal = m_pWindow->maximumSize();
                if (m_pContent != nullptr)
                    m_pContent->setMaximumSize(m_pContent->size());
            }
            m_pWindow->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            return;
        }
        // Back to the fixed size only once the compositor no longer holds the window at its large
        // size: shrinking while it still does would be refused just the same.
        if (bApplied && m_normal.isValid() && !(states & Qt::WindowMinimized)) {
            m_pWindow->setFixedSize(m_normal);
            if (m_pContent != nullptr)
                m_pContent->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            m_normal = QSize();
        }
    }

    QWidget* m_pWindow;
    QPointer<QWidget> m_pContent;
    QPointer<QWindow> m_pHandle;
    // The fixed size while the window is large; invalid while it has it.
    QSize m_normal;
};

} // namespace

void HonourMaximize(QWidget* pWindow, QWidget* pContent)
{
    new CMaximizeHonour(pWindow, pContent);
}
