// Keyboard play on the board and what a screen reader is told: the cursor, its keys and outline,
// the pieces' names and the description of the latest move.
#include "BoardAccessible.h"
#include "DovetarnView.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// The outline: a dark, a light and a dark ring, so that it shows on the green and on both pictures.
constexpr int CURSOR_MARGIN = 4;
// One colour for each pixel of the margin, outermost ring first. With four rings the innermost
// lies one pixel outside the piece, so the outline never covers the picture.
const QColor CURSOR_RINGS[CURSOR_MARGIN] = {Qt::black, Qt::white, Qt::white, Qt::black};

void FillRing(QPainter& painter, const QRect& rc, const QColor& colour)
{
    // QRect's right() and bottom() are the last column and row inside the rectangle, so all four
    // strips stay within rc and none spills outside the area that was marked for repainting.
    painter.fillRect(rc.left(), rc.top(), rc.width(), 1, colour);
    painter.fillRect(rc.left(), rc.bottom(), rc.width(), 1, colour);
    painter.fillRect(rc.left(), rc.top(), 1, rc.height(), colour);
    painter.fillRect(rc.right(), rc.top(), 1, rc.height(), colour);
}

// The inverse of StackOfColumn, found by trying each column. OnDraw puts stack (nRotation + k) %
// STACK_COUNT in column k, so with three columns and rotation 1, stack 0 stands in column 2.
int32_t ColumnOfStack(int32_t nRotation, int32_t nStack)
{
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        if (CBoardCursor::StackOfColumn(nRotation, k) == nStack)
            return k;
    return 0;
}

} // namespace

void CDovetarnView::SetUpKeyboard()
{
    // Before anything asks for the view's accessible interface, so that the board's is the one cached.
    CBoardAccessible::InstallFactory();
    // NoteBoardChange uses this pointer without a check, so it has to exist before the first board
    // change.
    m_pAccess = std::make_unique<CBoardAccessibility>(this);
    // Focus by click or Tab; the form's buttons follow the board in the tab order.
    setFocusPolicy(Qt::StrongFocus);
}

// The cursor is kept as a column on screen, while callers name a stack, so the column is
// translated through the current rotation first. The answer does not depend on whether the outline
// is drawn.
bool CDovetarnView::IsCursorOn(int32_t nStack, int32_t nSlot) const
{
    return CBoardCursor::StackOfColumn(m_turns.GetRotation(), m_cursor.nColumn) == nStack && m_cursor.nSlot == nSlot;
}

// Uses the same position formula as OnDraw; the two must change together or the outline leaves its
// piece. Slot 0 of column 0 is drawn at (20, 40), so its outline starts at (16, 36).
QRect CDovetarnView::GetCursorOutline() const
{
    const CSize size = m_bmpPiece.GetSize();
    // Keeps the index into m_ptSlot valid whatever slot the cursor holds.
    const int nSlot = std::clamp(m_cursor.nSlot, 0, SLOT_COUNT - 1);
    const QRect piece(m_ptSlot[nSlot].x + m_cursor.nColumn * m_nSpacing, m_ptSlot[nSlot].y, size.cx, size.cy);
    return piece.adjusted(-CURSOR_MARGIN, -CURSOR_MARGIN, CURSOR_MARGIN, CURSOR_MARGIN);
}

void CDovetarnView::PaintCursor(QPainter& painter) const
{
    // The rings need both the flag and the focus, so every change of either has to mark the
    // outline for repainting.
    if (!m_bCursorShown || !hasFocus())
        return;
    QRect rc = GetCursorOutline();
    for (const QColor& colour : CURSOR_RINGS) {
        FillRing(painter, rc, colour);
        rc.adjust(1, 1, -1, -1);
    }
}

void CDovetarnView::ShowCursor(bool bShow)
{
    if (m_bCursorShown == bShow)
        return;
    m_bCursorShown = bShow;
    update(GetCursorOutline());
}

void CDovetarnView::MoveCursor(CursorKey key)
{
    // The first key after a click shows the cursor and moves it in one step; a key that cannot
    // move it still makes it visible.
    ShowCursor(true);
    const CBoardSpot spot = CBoardCursor::Move(m_board, m_turns.GetRotation(), m_cursor, key);
    if (spot == m_cursor)
        return;
    // GetCursorOutline reads m_cursor, so the old place is marked before the assignment and the
    // new one after it. Without the first call the old rings would stay on the screen.
    update(GetCursorOutline());
    m_cursor = spot;
    update(GetCursorOutline());
    m_pAccess->Notify(CBoardCursor::StackOfColumn(m_turns.GetRotation(), spot.nColumn), spot.nSlot, QAccessible::Focus);
}

void CDovetarnView::keyPressEvent(QKeyEvent* pEvent)
{
    // Keys act on the board as it is now, the latest move included.
    if (m_bChangeQueued)
        NoteBoardChange();
    const int nKey = pEvent->key();
    const bool bEnter = nKey == Qt::Key_Return || nKey == Qt::Key_Enter;
    if (!hasFocus()) {
        // A focused button passes Return on to its parent; it presses that button, as Space does.
        auto* pButton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (bEnter && pButton != nullptr && isAncestorOf(pButton) && pButton->isEnabled()) {
            pButton->click();
            return;
        }
        QWidget::keyPressEvent(pEvent);
        return;
    }
    // Keys of the numeric pad carry KeypadModifier and count as plain keys. Any other modifier
    // leaves the key to the default handling.
    if ((pEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(pEvent);
        return;
    }

    switch (nKey) {
    case Qt::Key_Up:
        MoveCursor(CursorKey::Up);
        break;
    case Qt::Key_Down:
        MoveCursor(CursorKey::Down);
        break;
    case Qt::Key_Left:
        MoveCursor(CursorKey::Left);
        break;
    case Qt::Key_Right:
        MoveCursor(CursorKey::Right);
        break;
    case Qt::Key_Home:
        MoveCursor(CursorKey::Home);
        break;
    case Qt::Key_End:
        MoveCursor(CursorKey::End);
        break;
    case Qt::Key_Space: {
        // Exactly a left click on the piece under the cursor, refusals and beep included.
        ShowCursor(true);
        const int32_t nRotation = m_turns.GetRotation();
        // Where no piece is present, ClickPiece gets nullptr, just as PieceFromPoint gives for a
        // click beside the pieces.
        CPiece* pPiece =
            CBoardCursor::IsPresent(m_board, nRotation, m_cursor)
                ? &m_board.PieceAt(CBoardCursor::StackOfColumn(nRotation, m_cursor.nColumn), m_cursor.nSlot)
                : nullptr;
        m_turns.ClickPiece(pPiece);
        // Telling the change at once also clears m_bChangeQueued, so a call queued by RepaintRect
        // during the click finds nothing left to do.
        NoteBoardChange();
        break;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Exactly a right click on the board.
        ShowCursor(true);
        OnRButtonDown();
        NoteBoardChange();
        break;
    default:
        QWidget::keyPressEvent(pEvent);
        break;
    }
}

void CDovetarnView::focusInEvent(QFocusEvent* pEvent)
{
    QWidget::focusInEvent(pEvent);
    if (m_bCursorShown)
        update(GetCursorOutline());
    const int32_t nRotation = m_turns.GetRotation();
    // The piece is announced even while the outline is hidden, but not when the cursor's slot is
    // empty.
    if (CBoardCursor::IsPresent(m_board, nRotation, m_cursor))
        m_pAccess->Notify(CBoardCursor::StackOfColumn(nRotation, m_cursor.nColumn), m_cursor.nSlot, QAccessible::Focus);
}

void CDovetarnView::focusOutEvent(QFocusEvent* pEvent)
{
    QWidget::focusOutEvent(pEvent);
    // m_bCursorShown stays set, so the rings disappear with the focus and come back with it.
    if (m_bCursorShown)
        update(GetCursorOutline());
}

std::vector<CBoardSpot> CDovetarnView::PresentPieces() const
{
    std::vector<CBoardSpot> spots;
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        for (const int32_t j : CBoardCursor::PresentSlots(m_board, m_turns.GetRotation(), k))
            spots.push_back({k, j});
    return spots;
}

// Pieces are numbered among those still present, so a removal can rename the others. If present
// holds 0, 4, 3, slot 4 is at index 1 and is called "Pommlet 2 of 3".
QString CDovetarnView::GetPieceName(int32_t nStack, int32_t nSlot) const
{
    const int32_t nRotation = m_turns.GetRotation();
    const int32_t k = ColumnOfStack(nRotation, nStack);
    const std::vector<int32_t> present = CBoardCursor::PresentSlots(m_board, nRotation, k);
    const auto it = std::find(present.begin(), present.end(), nSlot);
    if (it == present.end())
        return QStringLiteral("Column %1, removed Pommlet").arg(k + 1);
    return QStringLiteral("Column %1, Pommlet %2 of %3")
        .arg(k + 1)
        .arg(static_cast<int>(it - present.begin()) + 1)
        .arg(static_cast<int>(present.size()));
}

void CDovetarnView::QueueBoardChange()
{
    if (m_bChangeQueued)
        return;
    m_bChangeQueued = true;
    // Runs from the event loop, after the call that changed the board has returned, so several
    // repainted pieces are compared once and together. With the view as context, the call is
    // dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct NoteBoardChange may have told the change in the meantime and cleared the
            // flag.
            if (m_bChangeQueued)
                NoteBoardChange();
        },
        Qt::QueuedConnection);
}

void CDovetarnView::NoteBoardChange()
{
    m_bChangeQueued = false;
    const int32_t nRotation = m_turns.GetRotation();
    // The seen rotation starts at -1, which marks the first comparison and also makes it count as
    // a deal.
    const bool bFirst = m_nSeenRotation < 0;
    // Either sign is enough for a new deal: another rotation, or a removed piece that is present
    // again.
    bool bDealt = nRotation != m_nSeenRotation;
    std::array<int32_t, STACK_COUNT> nTaken{};
    for (int32_t s = 0; s < STACK_COUNT; ++s)
        for (int32_t j = 0; j < SlotsInStack(s); ++j) {
            const CPiece& piece = m_board.PieceAt(s, j);
            const int32_t nState = piece.GetState();
            const int32_t bSelected = piece.IsSelected() != 0 ? 1 : 0;
            const bool bWasPresent = m_nSeenState[s][j] == PIECE_PRESENT;
            if (bWasPresent && nState != PIECE_PRESENT) {
                ++nTaken[s];
                m_pAccess->Notify(s, j, QAccessible::ObjectDestroyed);
            } else if (!bWasPresent && nState == PIECE_PRESENT) {
                bDealt = true;
                m_pAccess->Notify(s, j, QAccessible::ObjectCreated);
            }
            // Only present pieces report a selection change; a piece removed while selected
            // reports just its removal. The seen values are stored either way.
            if (bSelected != m_bSeenSelected[s][j] && nState == PIECE_PRESENT)
                m_pAccess->Notify(s, j, bSelected != 0 ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            m_nSeenState[s][j] = nState;
            m_bSeenSelected[s][j] = bSelected;
        }
    m_nSeenRotation = nRotation;

    QString strMove;
    if (bDealt) {
        // A new deal keeps the cursor's column and slot; the very first starts it at the top left.
        update(GetCursorOutline());
        // Redeal works from the previous cursor, while the first deal has no place worth keeping.
        m_cursor =
            bFirst ? CBoardCursor::First(m_board, nRotation) : CBoardCursor::Redeal(m_board, nRotation, m_cursor);
        update(GetCursorOutline());
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::ObjectReorder);
            QAccessible::updateAccessibility(&event);
        }
        strMove = QStringLiteral("New game.");
    } else {
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            if (nTaken[s] > 0)
                // The human's removal hands the turn to the computer; any other removal is the computer's.
                strMove =
                    QStringLiteral("%1 took %2 from column %3.")
                        .arg(m_turns.GetPhase() == PHASE_COMPUTER ? QStringLiteral("You") : QStringLiteral("Computer"))
                        .arg(nTaken[s])
                        .arg(ColumnOfStack(nRotation, s) + 1);
        // With nothing taken, as when a piece was only selected, the description keeps telling the
        // latest move.
        if (strMove.isEmpty())
            return;
        // The pieces left in that column are counted anew in their names.
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s) && nTaken[s] > 0; ++j)
                if (m_board.PieceAt(s, j).GetState() == PIECE_PRESENT)
                    m_pAccess->Notify(s, j, QAccessible::NameChanged);
        const CBoardSpot spot = CBoardCursor::Follow(m_board, nRotation, m_cursor);
        if (!(spot == m_cursor)) {
            update(GetCursorOutline());
            m_cursor = spot;
            update(GetCursorOutline());
            // A cursor that moves while a button has the focus is not announced; focusInEvent does
            // that when the board gets the focus back.
            if (hasFocus())
                m_pAccess->Notify(CBoardCursor::StackOfColumn(nRotation, spot.nColumn), spot.nSlot, QAccessible::Focus);
        }
    }

    QStringList counts;
    for (int32_t k = 0; k < STACK_COUNT; ++k)
        counts << QString::number(CBoardCursor::PresentSlots(m_board, nRotation, k).size());
    // Counts run from the left column to the right, for example "Computer took 2 from column 3.
    // Columns: 3, 4, 1."
    m_strDescription = strMove + QStringLiteral(" Columns: ") + counts.join(QStringLiteral(", ")) + QLatin1Char('.');
    // Sent only after the new text is stored, so that a screen reader asking for it in response
    // does not get the previous move.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
