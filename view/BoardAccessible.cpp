// The board's accessible interfaces: what a screen reader reads, and the pieces' own objects.
#include "BoardAccessible.h"

#include "BoardCursor.h"
#include "DovetarnView.h"

#include <QWidget>
#include <QWindow>

// Presents the board to assistive technology as a list whose first children are the pieces still
// present, followed by the view's ordinary child widgets. Qt gets the board's interface from
// BoardFactory, and the board fetches piece objects from CBoardAccessibility, which creates each
// on first use and keeps its id. A piece object stores only its view, stack and slot, and reads
// the rest from the view on each call. Columns depend on the current rotation, so the board
// converts them to stacks before asking for a piece.
CPieceAccessible::CPieceAccessible(CDovetarnView* pView, int32_t nStack, int32_t nSlot)
    : m_pView(pView), m_nStack(nStack), m_nSlot(nSlot)
{}

bool CPieceAccessible::isValid() const
{
    return !m_pView.isNull();
}

QWindow* CPieceAccessible::window() const
{
    // windowHandle() may itself be null while the top-level widget has no native window.
    return m_pView ? m_pView->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CPieceAccessible::parent() const
{
    return m_pView ? QAccessible::queryAccessibleInterface(m_pView.data()) : nullptr;
}

QString CPieceAccessible::text(QAccessible::Text t) const
{
    if (!m_pView || t != QAccessible::Name)
        return {};
    return m_pView->GetPieceName(m_nStack, m_nSlot);
}

QRect CPieceAccessible::rect() const
{
    if (!m_pView)
        return {};
    // The piece's rectangle is in view coordinates; only its corner needs mapping to the screen,
    // as the size is used unchanged.
    const CRect rc = m_pView->GetBoard().PieceAt(m_nStack, m_nSlot).GetRect();
    return {m_pView->mapToGlobal(QPoint(rc.left, rc.top)), QSize(rc.Width(), rc.Height())};
}

QAccessible::State CPieceAccessible::state() const
{
    QAccessible::State st;
    st.selectable = true;
    st.focusable = true;
    if (!m_pView)
        return st;
    const CPiece& piece = m_pView->GetBoard().PieceAt(m_nStack, m_nSlot);
    // The object of a removed piece may still be held by a client, so it reports itself invisible;
    // the board's child list already leaves it out.
    st.invisible = piece.GetState() != PIECE_PRESENT;
    st.selected = piece.IsSelected() != 0;
    st.focused = m_pView->hasFocus() && m_pView->IsCursorOn(m_nStack, m_nSlot);
    return st;
}

CBoardAccessible::CBoardAccessible(CDovetarnView* pView) : QAccessibleWidget(pView, QAccessible::List)
{}

CDovetarnView* CBoardAccessible::View() const
{
    return static_cast<CDovetarnView*>(widget());
}

QString CBoardAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QStringLiteral("Board");
    if (t == QAccessible::Description)
        return View()->GetBoardDescription();
    return QAccessibleWidget::text(t);
}

int CBoardAccessible::childCount() const
{
    // Must count the same children in the same order as child and indexOfChild.
    return static_cast<int>(View()->PresentPieces().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* CBoardAccessible::child(int nIndex) const
{
    const std::vector<CBoardSpot> pieces = View()->PresentPieces();
    const int nPieces = static_cast<int>(pieces.size());
    if (nIndex < 0)
        return nullptr;
    if (nIndex < nPieces) {
        const int32_t nStack =
            CBoardCursor::StackOfColumn(View()->GetTurnCycle().GetRotation(), pieces[nIndex].nColumn);
        return View()->GetAccessibility().Piece(nStack, pieces[nIndex].nSlot);
    }
    // Widget children come after the pieces: with 30 pieces, index 31 is widget child 1.
    return QAccessibleWidget::child(nIndex - nPieces);
}

// The inverse of child. Pieces are matched by stack and slot, and one no longer present gives -1.
int CBoardAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    const std::vector<CBoardSpot> pieces = View()->PresentPieces();
    const int nPieces = static_cast<int>(pieces.size());
    if (const auto* pPiece = dynamic_cast<const CPieceAccessible*>(pChild)) {
        const int32_t nRotation = View()->GetTurnCycle().GetRotation();
        for (int i = 0; i < nPieces; ++i)
            if (CBoardCursor::StackOfColumn(nRotation, pieces[i].nColumn) == pPiece->GetStack() &&
                pieces[i].nSlot == pPiece->GetSlot())
                return i;
        return -1;
    }
    const int nIndex = QAccessibleWidget::indexOfChild(pChild);
    return nIndex < 0 ? -1 : nIndex + nPieces;
}

QAccessibleInterface* CBoardAccessible::childAt(int x, int y) const
{
    const QPoint pt = View()->mapFromGlobal(QPoint(x, y));
    if (CPiece* pPiece = View()->PieceFromPoint(pt))
        for (int32_t j = 0; j < SlotsInStack(pPiece->GetStack()); ++j)
            if (&View()->GetBoard().PieceAt(pPiece->GetStack(), j) == pPiece)
                return View()->GetAccessibility().Piece(pPiece->GetStack(), j);
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* CBoardAccessible::focusChild() const
{
    if (!View()->hasFocus())
        return QAccessibleWidget::focusChild();
    const CBoardSpot spot = View()->GetCursor();
    const int32_t nRotation = View()->GetTurnCycle().GetRotation();
    // The cursor may rest on a spot without a piece; then no child has the focus.
    if (!CBoardCursor::IsPresent(View()->GetBoard(), nRotation, spot))
        return nullptr;
    return View()->GetAccessibility().Piece(CBoardCursor::StackOfColumn(nRotation, spot.nColumn), spot.nSlot);
}

namespace {

QAccessibleInterface* BoardFactory(const QString& strClass, QObject* pObject)
{
    if (strClass == QLatin1String("CDovetarnView"))
        if (auto* pView = qobject_cast<CDovetarnView*>(pObject))
            return new CBoardAccessible(pView);
    // Null tells Qt that this factory doesn't handle the class, so it can try others.
    return nullptr;
}

} // namespace

void CBoardAccessible::InstallFactory()
{
    // The static initialiser runs once, so repeated calls install the factory a single time.
    static const bool bInstalled = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)bInstalled;
}

CBoardAccessibility::~CBoardAccessibility()
{
    // An id of 0 marks a piece whose object was never created. Qt holds the registered objects, so
    // they are deleted through their ids.
    for (auto& row : m_ids)
        for (QAccessible::Id& id : row)
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
                id = 0;
            }
}

QAccessibleInterface* CBoardAccessibility::Piece(int32_t nStack, int32_t nSlot)
{
    // Checked before m_ids is indexed; the number of slots depends on the stack.
    if (nStack < 0 || nStack >= STACK_COUNT || nSlot < 0 || nSlot >= SlotsInStack(nStack))
        return nullptr;
    QAccessible::Id& id = m_ids[nStack][nSlot];
    // Registering once and reusing the id gives clients the same object for a piece each time.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new CPieceAccessible(m_pView, nStack, nSlot));
    return QAccessible::accessibleInterface(id);
}

void CBoardAccessibility::Notify(int32_t nStack, int32_t nSlot, QAccessible::Event nEvent)
{
    // With no accessibility client active, this returns before any piece object is created.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* pPiece = Piece(nStack, nSlot)) {
        QAccessibleEvent event(pPiece, nEvent);
        QAccessible::updateAccessibility(&event);
    }
}
