// The board as a screen reader sees it: a list named "Board" whose items are the present pieces,
// followed by the three buttons, and whose description tells the latest move.
#pragma once

#include "Announcer.h"
#include "BoardView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>
#include <functional>

// One piece as a list item. It stays alive as long as the view, whether present or not, so that a
// reader's handle on it never dangles; a removed piece is simply no child of the board.
class CPieceAccessible : public QAccessibleInterface {
public:
    CPieceAccessible(QWidget* pWidget, CBoardView* pBoard, int32_t nStack, int32_t nSlot);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

    int32_t GetStack() const { return m_nStack; }
    int32_t GetSlot() const { return m_nSlot; }

private:
    QPointer<QWidget> m_pWidget;
    CBoardView* m_pBoard;
    int32_t m_nStack;
    int32_t m_nSlot;
};

// The board view's own interface: pieces in reading order, column by column, then the buttons.
class CBoardAccessible : public QAccessibleWidget {
public:
    CBoardAccessible(QWidget* pWidget, CBoardView* pBoard);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    // Makes the factory give board views this interface; safe to call more than once.
    static void InstallFactory();

private:
    CBoardView* m_pBoard;
};

// The pieces' interfaces of one view, made on first demand and registered with Qt's cache.
class CBoardAccessibility {
public:
    // Where the board's pixels are in the widget, both ways, as the widget draws and hit-tests them.
    using BoardToWidget = std::function<QRect(const CRect&)>;
    using WidgetToBoard = std::function<CPoint(const QPoint&)>;

    CBoardAccessibility(QWidget* pWidget, CBoardView* pBoard, BoardToWidget toWidget, WidgetToBoard toBoard);
    ~CBoardAccessibility();
    CBoardAccessibility(const CBoardAccessibility&) = delete;
    CBoardAccessibility& operator=(const CBoardAccessibility&) = delete;

    // The registry of a board's widget, or nullptr.
    static CBoardAccessibility* Of(const QWidget* pWidget);

    QAccessibleInterface* Piece(int32_t nStack, int32_t nSlot);
    // Tells a reader about one piece: Qt's event type, sent only while accessibility is on.
    void Notify(int32_t nStack, int32_t nSlot, QAccessible::Event nEvent);
    // The piece under the cursor takes the reader's focus once the board's own focus has been told:
    // Qt tells a reader that the board got the focus only after the board's focus-in event. Until
    // then a piece's focus is not sent on its own.
    void FocusCursorPieceLater();
    // The piece under the cursor takes the reader's focus now, while the board has the focus: after a
    // new deal the same place holds another piece.
    void FocusCursorPiece();
    // Says what the board told (its announcement: a move, a new game, with the keys after the first line)
    // while the focus stays where it is.
    void Announce(const std::string& strText);
    CAnnouncer& GetAnnouncer() { return m_announcer; }
    QRect ToWidget(const CRect& rect) const { return m_toWidget(rect); }
    CPoint ToBoard(const QPoint& point) const { return m_toBoard(point); }

private:
    QWidget* m_pWidget;
    CBoardView* m_pBoard;
    BoardToWidget m_toWidget;
    WidgetToBoard m_toBoard;
    std::array<std::array<QAccessible::Id, SLOT_COUNT>, STACK_COUNT> m_ids{};
    CAnnouncer m_announcer;
    bool m_bFocusLater = false;
};
