// The board's accessible interfaces: what a screen reader reads, and the pieces' own objects. They read
// the board layer (names, pieces, cursor) and the widget (focus, window, screen position).
#include "BoardAccessible.h"

#include <QWidget>
#include <QWindow>

#include <map>
#include <utility>

namespace {

// Answers Qt's accessibility queries about the board and sends its events the other way. Qt
// obtains a CBoardAccessible through BoardFactory. That object lists the present pieces ahead of
// the widget's ordinary children and takes each piece's interface from the CBoardAccessibility
// registered for the widget. The map here links the two, so the registry must be constructed
// before a piece can be handed out; until then lookups yield nullptr. Focus and change events
// start in CBoardAccessibility and use the same cached piece interfaces.
std::map<const QWidget*, CBoardAccessibility*>& Registries()
{
    static std::map<const QWidget*, CBoardAccessibility*> s_registries;
    return s_registries;
}

} // namespace

// Holds a place, not a CPiece: name, rectangle and state are looked up at each query, so after a
// new deal the same object describes whatever piece stands there.
CPieceAccessible::CPieceAccessible(QWidget* pWidget, CBoardView* pBoard, int32_t nStack, int32_t nSlot)
    : m_pWidget(pWidget), m_pBoard(pBoard), m_nStack(nStack), m_nSlot(nSlot)
{}

bool CPieceAccessible::isValid() const
{
    // The QPointer clears itself when the widget is destroyed. The board is a raw pointer to the
    // same object, so the queries below test the widget before they touch it.
    return !m_pWidget.isNull();
}

QWindow* CPieceAccessible::window() const
{
    return m_pWidget ? m_pWidget->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CPieceAccessible::parent() const
{
    return m_pWidget ? QAccessible::queryAccessibleInterface(m_pWidget.data()) : nullptr;
}

QString CPieceAccessible::text(QAccessible::Text t) const
{
    if (!m_pWidget || t != QAccessible::Name)
        return {};
    return QString::fromStdString(m_pBoard->GetPieceName(m_nStack, m_nSlot));
}

QRect CPieceAccessible::rect() const
{
    if (!m_pWidget)
        return {};
    const CBoardAccessibility* pRegistry = CBoardAccessibility::Of(m_pWidget.data());
    if (!pRegistry)
        return {};
    // Two steps: board pixels to widget coordinates, then the corner to the screen. The size is
    // already in widget units and is kept.
    const QRect rc = pRegistry->ToWidget(m_pBoard->GetBoard().PieceAt(m_nStack, m_nSlot).GetRect());
    return {m_pWidget->mapToGlobal(rc.topLeft()), rc.size()};
}

QAccessible::State CPieceAccessible::state() const
{
    QAccessible::State st;
    st.selectable = true;
    st.focusable = true;
    if (!m_pWidget)
        return st;
    const CPiece& piece = m_pBoard->GetBoard().PieceAt(m_nStack, m_nSlot);
    st.invisible = piece.GetState() != PIECE_PRESENT;
    st.selected = piece.IsSelected() != 0;
    // Both halves are needed: the cursor keeps its place while a button or another window has the
    // focus.
    st.focused = m_pWidget->hasFocus() && m_pBoard->IsCursorOn(m_nStack, m_nSlot);
    return st;
}

CBoardAccessible::CBoardAccessible(QWidget* pWidget, CBoardView* pBoard)
    : QAccessibleWidget(pWidget, QAccessible::List), m_pBoard(pBoard)
{}

QString CBoardAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return QString::fromStdString(CBoardView::GetBoardName());
    if (t == QAccessible::Description)
        return QString::fromStdString(m_pBoard->GetBoardDescription());
    if (t == QAccessible::Help)
        return QString::fromStdString(CBoardView::GetBoardHelp());
    return QAccessibleWidget::text(t);
}

int CBoardAccessible::childCount() const
{
    // Pieces come first, then the widget's children; child() and indexOfChild() must keep this
    // order. With 10 pieces and 3 buttons the count is 13, and index 10 is the first button.
    return static_cast<int>(m_pBoard->PresentPieces().size()) + QAccessibleWidget::childCount();
}

QAccessibleInterface* CBoardAccessible::child(int nIndex) const
{
    const std::vector<CBoardSpot> pieces = m_pBoard->PresentPieces();
    const int nPieces = static_cast<int>(pieces.size());
    if (nIndex < 0)
        return nullptr;
    if (nIndex < nPieces) {
        const CBoardSpot& spot = pieces[static_cast<size_t>(nIndex)];
        CBoardAccessibility* pRegistry = CBoardAccessibility::Of(widget());
        // The list runs by column while the registry is keyed by stack, hence the conversion.
        return pRegistry ? pRegistry->Piece(m_pBoard->StackOfColumn(spot.nColumn), spot.nSlot) : nullptr;
    }
    return QAccessibleWidget::child(nIndex - nPieces);
}

int CBoardAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    const std::vector<CBoardSpot> pieces = m_pBoard->PresentPieces();
    const int nPieces = static_cast<int>(pieces.size());
    if (const auto* pPiece = dynamic_cast<const CPieceAccessible*>(pChild)) {
        for (int i = 0; i < nPieces; ++i) {
            const CBoardSpot& spot = pieces[static_cast<size_t>(i)];
            // Matched by place, so the interface of a removed piece finds no entry and gets -1.
            if (m_pBoard->StackOfColumn(spot.nColumn) == pPiece->GetStack() && spot.nSlot == pPiece->GetSlot())
                return i;
        }
        return -1;
    }
    const int nIndex = QAccessibleWidget::indexOfChild(pChild);
    // A failed lookup must stay -1: shifted by 10 pieces it would become 9, the index of the last
    // piece.
    return nIndex < 0 ? -1 : nIndex + nPieces;
}

QAccessibleInterface* CBoardAccessible::childAt(int x, int y) const
{
    CBoardAccessibility* pRegistry = CBoardAccessibility::Of(widget());
    const CPoint pt = pRegistry ? pRegistry->ToBoard(widget()->mapFromGlobal(QPoint(x, y))) : CPoint{-1, -1};
    // The hit test gives a piece without its slot, so the slot is found by comparing addresses
    // within its stack. Where no piece is hit, the base class looks among the child widgets.
    if (const CPiece* pPiece = m_pBoard->PieceFromPoint(pt.x, pt.y); pPiece && pRegistry)
        for (int32_t j = 0; j < SlotsInStack(pPiece->GetStack()); ++j)
            if (&m_pBoard->GetBoard().PieceAt(pPiece->GetStack(), j) == pPiece)
                return pRegistry->Piece(pPiece->GetStack(), j);
    return QAccessibleWidget::childAt(x, y);
}

QAccessibleInterface* CBoardAccessible::focusChild() const
{
    if (!widget()->hasFocus())
        return QAccessibleWidget::focusChild();
    const CBoardSpot spot = m_pBoard->GetCursor();
    CBoardAccessibility* pRegistry = CBoardAccessibility::Of(widget());
    // The cursor can rest on a place whose piece is gone; then no child is reported as focused.
    if (!pRegistry || !CBoardCursor::IsPresent(m_pBoard->GetBoard(), m_pBoard->GetTurnCycle().GetRotation(), spot))
        return nullptr;
    return pRegistry->Piece(m_pBoard->StackOfColumn(spot.nColumn), spot.nSlot);
}

namespace {

// The board's widget is the one class whose objects are also boards.
QAccessibleInterface* BoardFactory(const QString& strClass, QObject* pObject)
{
    // Qt tries factories with the class name and then its base classes' names; nullptr lets that
    // search go on.
    if (strClass == QLatin1String("CDovetarnView"))
        if (auto* pWidget = qobject_cast<QWidget*>(pObject))
            if (auto* pBoard = dynamic_cast<CBoardView*>(pObject))
                return new CBoardAccessible(pWidget, pBoard);
    return nullptr;
}

} // namespace

void CBoardAccessible::InstallFactory()
{
    static const bool bInstalled = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)bInstalled;
}

CBoardAccessibility::CBoardAccessibility(QWidget* pWidget, CBoardView* pBoard, BoardToWidget toWidget,
                                         WidgetToBoard toBoard)
    : m_pWidget(pWidget), m_pBoard(pBoard), m_toWidget(std::move(toWidget)), m_toBoard(std::move(toBoard)),
      m_announcer(pWidget)
{
    Registries()[pWidget] = this;
    // A reader that comes after the board got the focus still learns which piece has it.
    QObject::connect(&m_announcer, &CAnnouncer::readerArrived, pWidget, [this] { FocusCursorPiece(); });
}

CBoardAccessibility::~CBoardAccessibility()
{
    // The widget serves only as a key here and is not dereferenced.
    Registries().erase(m_pWidget);
    for (auto& row : m_ids)
        for (QAccessible::Id& id : row)
            if (id != 0) {
                // The pieces have no QObject whose destruction would make Qt drop them from its
                // cache, so they are deleted by id.
                QAccessible::deleteAccessibleInterface(id);
                id = 0;
            }
}

CBoardAccessibility* CBoardAccessibility::Of(const QWidget* pWidget)
{
    const auto it = Registries().find(pWidget);
    return it == Registries().end() ? nullptr : it->second;
}

QAccessibleInterface* CBoardAccessibility::Piece(int32_t nStack, int32_t nSlot)
{
    // Rows of m_ids are all SLOT_COUNT long, but a stack may have fewer slots, so the limit is
    // taken per stack.
    if (nStack < 0 || nStack >= STACK_COUNT || nSlot < 0 || nSlot >= SlotsInStack(nStack))
        return nullptr;
    // A reference, so that the id registered below is stored; 0 means not made yet.
    QAccessible::Id& id = m_ids[static_cast<size_t>(nStack)][static_cast<size_t>(nSlot)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new CPieceAccessible(m_pWidget, m_pBoard, nStack, nSlot));
    return QAccessible::accessibleInterface(id);
}

void CBoardAccessibility::Notify(int32_t nStack, int32_t nSlot, QAccessible::Event nEvent)
{
    // A focus event dropped while one is pending is not lost: the delayed call reads the cursor's
    // place when it runs.
    if (!QAccessible::isActive() || (nEvent == QAccessible::Focus && m_bFocusLater))
        return;
    if (QAccessibleInterface* pPiece = Piece(nStack, nSlot)) {
        QAccessibleEvent event(pPiece, nEvent);
        QAccessible::updateAccessibility(&event);
    }
}

void CBoardAccessibility::FocusCursorPieceLater()
{
    // Repeated requests join the one already queued.
    if (m_bFocusLater)
        return;
    m_bFocusLater = true;
    // Two turns of the event loop later: when a window is activated, Qt has been seen to tell of the
    // board's own focus only after one more.
    QMetaObject::invokeMethod(
        m_pWidget,
        [this] {
            QMetaObject::invokeMethod(
                m_pWidget,
                [this] {
                    // Cleared first, or Notify would discard the very event this call is to send.
                    m_bFocusLater = false;
                    FocusCursorPiece();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void CBoardAccessibility::FocusCursorPiece()
{
    const CBoardSpot spot = m_pBoard->GetCursor();
    // Checked at this moment because the focus may have left the board while the call was queued.
    if (m_pWidget->hasFocus() &&
        CBoardCursor::IsPresent(m_pBoard->GetBoard(), m_pBoard->GetTurnCycle().GetRotation(), spot))
        Notify(m_pBoard->StackOfColumn(spot.nColumn), spot.nSlot, QAccessible::Focus);
}

void CBoardAccessibility::Announce(const std::string& strText)
{
    m_announcer.Announce(QString::fromStdString(strText));
}
