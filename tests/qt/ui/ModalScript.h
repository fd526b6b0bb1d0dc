// Drives modal windows in tests: runs steps against the active modal widget from a polling timer.
#pragma once

#include "QtPrintTo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>
#include <ostream>
#include <string>

// Each step sees the active modal widget and returns true when it has done its part, false to
// wait for the next poll. Steps must not block: they post clicks and keys (PostClick, PostKey) so
// that a nested modal loop started by the click runs from the event loop, not inside the step.
class CModalScript : public QObject {
public:
    using Step = std::function<bool(QWidget* pModal)>;

    explicit CModalScript(int nTimeoutMs = 10000) : m_nTimeoutMs(nTimeoutMs)
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_elapsed.start();
        m_timer.start();
    }
    ~CModalScript() override { m_timer.stop(); }

    CModalScript& Then(Step step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }
    bool IsDone() const { return m_steps.empty(); }
    int StepsLeft() const { return static_cast<int>(m_steps.size()); }

    // The step after one that posted something waits until what it posted has been handled, or
    // until it opened a modal loop of its own (a click on OK that shows a message box returns only
    // when the box is gone, and the box is the next step's business). An action that closes a modal
    // window stacked on another (OK on a message box over a dialog) returns before that window's
    // exec() does and before its caller acts on the result (gives a box the focus, say), so the wait
    // then also covers the unwinding: it ends once the event loop is back below the level the
    // action ran in, which is the loop of the window underneath.
    void Post(const std::function<void()>& action)
    {
        m_bWaiting = true;
        m_nWaitingLevel = QThread::currentThread()->loopLevel();
        QTimer::singleShot(0, this, [this, action] {
            QPointer<QWidget> pModal = QApplication::activeModalWidget();
            const int nLevel = QThread::currentThread()->loopLevel();
            action();
            const bool bClosedOverAnother =
                pModal != nullptr && !pModal->isVisible() && QApplication::activeModalWidget() != nullptr;
            m_nUnwindLevel = bClosedOverAnother ? nLevel : 0;
            QTimer::singleShot(0, this, [this] { m_bWaiting = false; });
        });
    }
    void PostClick(QAbstractButton* pButton)
    {
        QPointer<QAbstractButton> pSafe(pButton);
        Post([pSafe] {
            if (pSafe)
                pSafe->click();
        });
    }
    void PostKey(QWidget* pTarget, int nKey)
    {
        QPointer<QWidget> pSafe(pTarget);
        Post([pSafe, nKey] {
            if (!pSafe)
                return;
            QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier);
            QApplication::sendEvent(pSafe, &press);
        });
    }
    void PostClose(QWidget* pTarget)
    {
        QPointer<QWidget> pSafe(pTarget);
        Post([pSafe] {
            if (pSafe)
                pSafe->close();
        });
    }

private:
    void Poll()
    {
        if (m_bInStep)
            return;
        const int nLevel = QThread::currentThread()->loopLevel();
        const bool bTimedOut = !m_steps.empty() && m_elapsed.elapsed() > m_nTimeoutMs;
        if (!bTimedOut) {
            if (m_bWaiting && nLevel <= m_nWaitingLevel)
                return;
            if (m_nUnwindLevel > 0 && nLevel >= m_nUnwindLevel)
                return;
        }
        m_nUnwindLevel = 0;
        QWidget* pModal = QApplication::activeModalWidget();
        if (bTimedOut) {
            // Never hang the test run: report and close whatever is still open.
            if (!m_bTimedOut)
                ADD_FAILURE() << "modal script timed out with " << m_steps.size() << " step(s) left";
            m_bTimedOut = true;
            m_steps.clear();
            if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                pDialog->done(QDialog::Rejected);
            return;
        }
        if (pModal == nullptr || m_steps.empty())
            return;
        m_bInStep = true;
        const bool bDone = m_steps.front()(pModal);
        m_bInStep = false;
        if (bDone)
            m_steps.pop_front();
    }

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    int m_nTimeoutMs;
    std::deque<Step> m_steps;
    bool m_bWaiting = false;
    int m_nWaitingLevel = 0;
    int m_nUnwindLevel = 0;
    bool m_bInStep = false;
    bool m_bTimedOut = false;
};

// A step that waits, poll after poll, until bReady holds for the modal widget, then runs step. A
// state that never comes ends the script with its timeout failure.
inline CModalScript::Step WhenReady(std::function<bool(QWidget* pModal)> pfnReady, CModalScript::Step step)
{
    return [pfnReady = std::move(pfnReady), step = std::move(step)](QWidget* pModal) {
        return pfnReady(pModal) && step(pModal);
    };
}

// What a message box showed, recorded by a step before it is dismissed.
struct CBoxSeen {
    QString strCaption;
    QString strText;
    QMessageBox::Icon nIcon = QMessageBox::NoIcon;
    int nButtons = 0;
    int nCount = 0;
};

// A step that records the box and presses its OK.
inline CModalScript::Step DismissMessageBox(CModalScript& script, CBoxSeen& seen)
{
    return [&script, &seen](QWidget* pModal) {
        auto* pBox = qobject_cast<QMessageBox*>(pModal);
        if (pBox == nullptr)
            return false;
        seen.strCaption = pBox->windowTitle();
        seen.strText = pBox->text();
        seen.nIcon = pBox->icon();
        seen.nButtons = static_cast<int>(pBox->buttons().size());
        ++seen.nCount;
        script.PostClick(pBox->button(QMessageBox::Ok));
        return true;
    };
}
