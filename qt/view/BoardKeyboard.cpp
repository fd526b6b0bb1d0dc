// Keyboard play and the screen reader's events: Qt's keys and focus into the board layer, and what the
// board tells a reader out through Qt's accessibility.
#include "BoardAccessible.h"
#include "DovetarnView.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <optional>

namespace {

std::optional<BOARD_KEY> BoardKeyOf(int nKey)
{
    switch (nKey) {
    case Qt::Key_Up:
        return BOARD_KEY_UP;
    case Qt::Key_Down:
        return BOARD_KEY_DOWN;
    case Qt::Key_Left:
        return BOARD_KEY_LEFT;
    case Qt::Key_Right:
        return BOARD_KEY_RIGHT;
    case Qt::Key_Home:
        return BOARD_KEY_HOME;
    case Qt::Key_End:
        return BOARD_KEY_END;
    case Qt::Key_Space:
        return BOARD_KEY_SELECT;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return BOARD_KEY_TAKE;
    default:
        return std::nullopt;
    }
}

} // namespace

void CDovetarnView::keyPressEvent(QKeyEvent* pEvent)
{
    const int nKey = pEvent->key();
    if (!hasFocus()) {
        // A focused button passes Return on to its parent; it presses that button, as Space does.
        auto* pButton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if ((nKey == Qt::Key_Return || nKey == Qt::Key_Enter) && pButton != nullptr && isAncestorOf(pButton) &&
            pButton->isEnabled()) {
            pButton->click();
            return;
        }
        QWidget::keyPressEvent(pEvent);
        return;
    }
    const std::optional<BOARD_KEY> key = BoardKeyOf(nKey);
    // Keys with modifiers are left to the window (accelerators and the like).
    if (!key || (pEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    OnBoardKey(*key);
}

void CDovetarnView::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    // Coming in by Tab, the player is at the keys: the cursor shows where they act.
    if (pEvent->reason() == Qt::TabFocusReason || pEvent->reason() == Qt::BacktabFocusReason)
        ShowCursor(true);
    // The board's own focus is told after this event; the piece's must follow it, or a reader hears
    // only the list, and keys would act on a piece it never named.
    m_pAccess->FocusCursorPieceLater();
    OnBoardFocus(true);
}

void CDovetarnView::focusOutEvent(QFocusEvent* pEvent)
{
    QWidget::focusOutEvent(pEvent);
    OnBoardFocus(false);
}

void CDovetarnView::OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot)
{
    // A reader speaks a description change only of what has its focus, which is a piece or a button:
    // a move is said on its own. (Said, and the keys told with the first line, whether or not a reader
    // listens yet.)
    if (nEvent == BOARD_TOLD)
        m_pAccess->Announce(CBoardView::GetBoardAnnouncement());
    if (!QAccessible::isActive())
        return;
    switch (nEvent) {
    case BOARD_PIECE_GONE:
        m_pAccess->Notify(nStack, nSlot, QAccessible::ObjectDestroyed);
        break;
    case BOARD_PIECE_BACK:
        m_pAccess->Notify(nStack, nSlot, QAccessible::ObjectCreated);
        break;
    case BOARD_PIECE_SELECTED:
        m_pAccess->Notify(nStack, nSlot, QAccessible::SelectionAdd);
        m_pAccess->Notify(nStack, nSlot, QAccessible::NameChanged); // ", selected"
        break;
    case BOARD_PIECE_DESELECTED:
        m_pAccess->Notify(nStack, nSlot, QAccessible::SelectionRemove);
        m_pAccess->Notify(nStack, nSlot, QAccessible::NameChanged);
        break;
    case BOARD_PIECE_RENAMED:
        m_pAccess->Notify(nStack, nSlot, QAccessible::NameChanged);
        break;
    case BOARD_CURSOR_MOVED:
        m_pAccess->Notify(nStack, nSlot, QAccessible::Focus);
        break;
    case BOARD_DEALT: {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
        // The cursor keeps its place, where another piece stands now: a key must not act on it unnamed.
        m_pAccess->FocusCursorPiece();
        break;
    }
    case BOARD_TOLD: {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
        break;
    }
    }
}
