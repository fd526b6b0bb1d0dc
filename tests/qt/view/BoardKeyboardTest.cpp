// Keyboard play on the board view: focus and tab order, the cursor's outline, Space and Return as the
// mouse buttons, a whole game won by keys alone, and what the board tells a screen reader.
// Before any Qt header: the game helpers name a variable "slots".
#include "MisereNim.h"

#include "ViewFixture.h"

#include "BoardAccessible.h"
#include "Narration.h"
#include "Resource.h"
#include "Settings.h"

#include <QAccessible>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>

namespace {

bool SameSpot(const CBoardSpot& a, const CBoardSpot& b)
{
    return a.nColumn == b.nColumn && a.nSlot == b.nSlot;
}

} // namespace

class KeyboardTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
        View().setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([this] { return View().hasFocus(); }, 5000));
    }

    // A key as a person types it: to whichever widget has the focus.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* pFocus = QApplication::focusWidget();
        ASSERT_NE(pFocus, nullptr);
        QTest::keyClick(pFocus, key, mods);
    }

    int32_t ColumnOf(int32_t nStack)
    {
        for (int32_t k = 0; k < STACK_COUNT; ++k)
            if (CBoardCursor::StackOfColumn(Turns().GetRotation(), k) == nStack)
                return k;
        return -1;
    }

    // Selects n pieces of a stack with the cursor keys and Space, as a keyboard player does.
    void SelectByKeys(int32_t nStack, int32_t n)
    {
        Key(Qt::Key_Home);
        for (int i = 0; i < STACK_COUNT && View().GetCursor().nColumn != ColumnOf(nStack); ++i)
            Key(Qt::Key_Right);
        ASSERT_EQ(View().GetCursor().nColumn, ColumnOf(nStack));
        // Right keeps the slot, which may be anywhere in the column: Up to its first piece.
        for (int32_t i = 0; i < SLOT_COUNT; ++i)
            Key(Qt::Key_Up);
        for (int32_t i = 0; i < n; ++i) {
            if (i > 0)
                Key(Qt::Key_Down);
            Key(Qt::Key_Space);
        }
    }
};

TEST_F(KeyboardTest, TabRunsFromTheBoardThroughTheEnabledButtonsAndBack)
{
    QPushButton* pStart = View().GetButton(IDC_COMPUTER_START);
    QPushButton* pGiveUp = View().GetButton(IDC_GIVE_UP);
    QPushButton* pRemove = View().GetButton(IDC_REMOVE);
    // Before a move only "Computer start" is enabled.
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pStart);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &View());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), pStart);
    Key(Qt::Key_Tab);

    // With a piece selected, "Give up!" and "Remove" are enabled and come in the form's order.
    Key(Qt::Key_Space);
    ASSERT_TRUE(pGiveUp->isEnabled() && pRemove->isEnabled() && !pStart->isEnabled());
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pGiveUp);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pRemove);
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &View());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), pRemove);

    // Return on a focused button presses that button, not the board's right click.
    Key(Qt::Key_Return);
    EXPECT_EQ(Turns().GetPhase(), PHASE_COMPUTER);
}

TEST_F(KeyboardTest, CursorIsDrawnOnlyAfterAKeyAndAClickPutsItAway)
{
    ForceRotation(0);
    const QImage untouched = Paint();
    EXPECT_FALSE(View().IsCursorShown());

    Key(Qt::Key_Down);
    ASSERT_TRUE(View().IsCursorShown());
    ASSERT_TRUE(SameSpot(View().GetCursor(), {0, 2}));
    const QImage withCursor = Paint();
    const QRect outline = View().GetCursorOutline();
    // Dark, light, light, dark rings around the piece's cell; inside them the piece is untouched.
    EXPECT_EQ(withCursor.pixel(outline.topLeft()) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(withCursor.pixel(outline.topLeft() + QPoint(1, 1)) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(withCursor.pixel(outline.bottomRight() - QPoint(3, 3)) & 0xFFFFFF, 0x000000u);
    const QRect inner = outline.adjusted(4, 4, -4, -4);
    EXPECT_EQ(withCursor.copy(inner), untouched.copy(inner));
    EXPECT_NE(withCursor, untouched);

    // Without the focus the cursor is not drawn; it comes back with the focus.
    View().clearFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !View().hasFocus(); }, 5000));
    EXPECT_EQ(Paint(), untouched);
    View().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Paint(), withCursor);

    // A click (here on the bare board, which beeps) puts it away for good.
    QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);
    LeftClick({5, 5});
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(View().IsCursorShown());
    EXPECT_EQ(Paint(), untouched);
}

TEST_F(KeyboardTest, SpaceAndReturnActAsTheMouseButtons)
{
    ForceRotation(0);
    QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);
    Key(Qt::Key_Space); // the first piece of the left column: stack 0, slot 0
    EXPECT_TRUE(Board().PieceAt(0, 0).IsSelected());
    Key(Qt::Key_Space);
    EXPECT_FALSE(Board().PieceAt(0, 0).IsSelected());
    Key(Qt::Key_Space);
    Key(Qt::Key_Down);
    Key(Qt::Key_Space);
    EXPECT_TRUE(Board().PieceAt(0, 2).IsSelected());
    // A piece of another stack is refused with a beep, as a click on it is.
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_FALSE(Board().PieceAt(1, 2).IsSelected());
    // Cursor moves never beep.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Home, Qt::Key_End})
        Key(key);
    EXPECT_EQ(beeps.count(), 1);

    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Down);
    ASSERT_TRUE(SameSpot(View().GetCursor(), {0, 2}));
    Key(Qt::Key_Return);
    EXPECT_EQ(Board().PieceAt(0, 0).GetState(), PIECE_REMOVED);
    EXPECT_EQ(Board().PieceAt(0, 2).GetState(), PIECE_REMOVED);
    EXPECT_EQ(Turns().GetPhase(), PHASE_COMPUTER);
    // Its piece gone, the cursor moves on to the next one in reading order.
    EXPECT_TRUE(SameSpot(View().GetCursor(), {0, 1}));
    EXPECT_EQ(View().GetBoardDescription(), QStringLiteral("You took 2 from column 1. Columns: 1, 4, 5."));

    // During the computer's turn Space beeps as a click does, and Return with no selection is silent.
    Key(Qt::Key_Space);
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_FALSE(Board().AnySelected());
    Key(Qt::Key_Enter);
    EXPECT_EQ(beeps.count(), 2);

    CMessageBoxCloser closer;
    TickUntilHumanOrMessage(closer);
    ASSERT_EQ(Turns().GetPhase(), PHASE_HUMAN);
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().GetBoardDescription().startsWith("Computer took "); }, 5000))
        << View().GetBoardDescription().toStdString();
}

// The same perfect game by the mouse and by the keys: the win is told, stored and announced.
TEST_F(KeyboardTest, HumanWinsByPerfectPlayWithTheMouseOrTheKeys)
{
    for (const bool bKeys : {false, true}) {
        SCOPED_TRACE(bKeys ? "keys" : "mouse");
        const int32_t nHumaBefore = Turns().GetHumaWin();
        CMessageBoxCloser closer;
        for (int nMove = 0; nMove < 20 && closer.Texts().empty(); ++nMove) {
            Board().UpdateCounts();
            Position n = {Board().GetCount(0), Board().GetCount(1), Board().GetCount(2)};
            const std::vector<NimMove> moves = WinningMoves(n);
            ASSERT_FALSE(moves.empty()) << n[0] << n[1] << n[2];
            const NimMove move = moves.front();
            if (bKeys) {
                // The game's messages took the focus for a while: the board takes it back.
                m_pFrame->activateWindow();
                View().setFocus(Qt::OtherFocusReason);
                ASSERT_TRUE(QTest::qWaitFor([this] { return View().hasFocus(); }, 5000));
                SelectByKeys(move.nStack, move.n);
                Key(Qt::Key_Return);
            } else {
                ClickPieces(move.nStack, move.n);
                RightClick();
            }
            ASSERT_EQ(Turns().GetPhase(), PHASE_COMPUTER);
            n[static_cast<size_t>(move.nStack)] -= move.n;
            std::array<int32_t, STACK_COUNT> columns{};
            for (int32_t k = 0; k < STACK_COUNT; ++k)
                columns[static_cast<size_t>(k)] =
                    n[static_cast<size_t>(CBoardCursor::StackOfColumn(Turns().GetRotation(), k))];
            const QString strTold = QStringLiteral("You took %1 from column %2. Columns: %3, %4, %5.")
                                        .arg(move.n)
                                        .arg(ColumnOf(move.nStack) + 1)
                                        .arg(columns[0])
                                        .arg(columns[1])
                                        .arg(columns[2]);
            // A click's change is told once the event that made it is over.
            EXPECT_TRUE(QTest::qWaitFor([&] { return View().GetBoardDescription() == strTold; }, 5000))
                << View().GetBoardDescription().toStdString() << " is not " << strTold.toStdString();
            TickUntilHumanOrMessage(closer);
        }
        ASSERT_EQ(closer.Texts().size(), 1u);
        EXPECT_EQ(closer.Texts()[0], QStringLiteral("Congratulations!!\n\nComputer: %1 VS Human: %2")
                                         .arg(Turns().GetCompWin())
                                         .arg(nHumaBefore + 1));
        EXPECT_EQ(Turns().GetHumaWin(), nHumaBefore + 1);
        EXPECT_EQ(ReadSetting(SETTING_HUMA_WIN), static_cast<uint32_t>(nHumaBefore + 1));
        // The next game is dealt and said.
        EXPECT_TRUE(View().GetBoardDescription().startsWith(QStringLiteral("New game. Columns: ")));
    }
}

TEST_F(KeyboardTest, NewGameKeepsTheCursorsColumnAndSlot)
{
    ForceRotation(0);
    Key(Qt::Key_End);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_TRUE(SameSpot(View().GetCursor(), {2, 4}));
    CMessageBoxCloser closer;
    Turns().GiveUp();
    // Rotation 1 or 2 puts a stack without a centre on the right: its first piece takes the cursor.
    const int32_t nStack = CBoardCursor::StackOfColumn(Turns().GetRotation(), 2);
    EXPECT_TRUE(SameSpot(View().GetCursor(), {2, nStack == 2 ? 4 : 0}));
    EXPECT_TRUE(View().GetBoardDescription().startsWith(QStringLiteral("New game. Columns: ")));
}

TEST_F(KeyboardTest, BoardIsAListOfItsPresentPiecesAndButtons)
{
    ForceRotation(1); // columns of 4, 5 and 3 pieces
    QAccessibleInterface* pBoard = QAccessible::queryAccessibleInterface(&View());
    ASSERT_NE(pBoard, nullptr);
    EXPECT_EQ(pBoard->text(QAccessible::Name), QStringLiteral("Board"));
    EXPECT_EQ(pBoard->role(), QAccessible::List);
    EXPECT_EQ(pBoard->text(QAccessible::Help), QStringLiteral("Arrow keys move, Space selects, Return takes."));
    ASSERT_EQ(pBoard->childCount(), 12 + 3);

    QStringList names;
    for (int i = 0; i < pBoard->childCount(); ++i) {
        QAccessibleInterface* pChild = pBoard->child(i);
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(pBoard->indexOfChild(pChild), i);
        EXPECT_EQ(pChild->parent(), pBoard);
        names << pChild->text(QAccessible::Name);
    }
    EXPECT_EQ(names.mid(0, 4), (QStringList{"Column 1, Pommlet 1 of 4", "Column 1, Pommlet 2 of 4",
                                            "Column 1, Pommlet 3 of 4", "Column 1, Pommlet 4 of 4"}));
    EXPECT_EQ(names[8], QStringLiteral("Column 2, Pommlet 5 of 5"));
    EXPECT_EQ(names[11], QStringLiteral("Column 3, Pommlet 3 of 3"));
    EXPECT_EQ(names.mid(12), (QStringList{"Computer start", "Give up!", "Remove"}));

    // The first item is the piece under the cursor: focused, and selected once Space selects it.
    QAccessibleInterface* pFirst = pBoard->child(0);
    EXPECT_EQ(pFirst->role(), QAccessible::ListItem);
    EXPECT_TRUE(pFirst->state().selectable && pFirst->state().focusable && pFirst->state().focused);
    EXPECT_FALSE(pFirst->state().selected);
    EXPECT_FALSE(pBoard->child(1)->state().focused);
    EXPECT_EQ(pBoard->focusChild(), pFirst);
    Key(Qt::Key_Space);
    EXPECT_TRUE(pFirst->state().selected);

    // Removed, it is no child any more, and the rest of its column is counted anew.
    Key(Qt::Key_Return);
    EXPECT_EQ(pBoard->childCount(), 11 + 3);
    EXPECT_EQ(pBoard->indexOfChild(pFirst), -1);
    EXPECT_EQ(pBoard->child(0)->text(QAccessible::Name), QStringLiteral("Column 1, Pommlet 1 of 3"));
    EXPECT_EQ(pBoard->text(QAccessible::Description), QStringLiteral("You took 1 from column 1. Columns: 3, 5, 3."));
}

// A selected piece is heard as selected whenever the cursor reaches it: its name says so.
TEST_F(KeyboardTest, ASelectedPieceSaysSoInItsName)
{
    ForceRotation(0); // columns of 3, 4 and 5 pieces
    QAccessibleInterface* pFirst = View().GetAccessibility().Piece(0, 0);
    ASSERT_NE(pFirst, nullptr);
    Key(Qt::Key_Space);
    EXPECT_EQ(View().GetPieceName(0, 0), QStringLiteral("Column 1, Pommlet 1 of 3, selected"));
    EXPECT_EQ(pFirst->text(QAccessible::Name), QStringLiteral("Column 1, Pommlet 1 of 3, selected"));
    Key(Qt::Key_Down);
    EXPECT_EQ(View().GetPieceName(0, 2), QStringLiteral("Column 1, Pommlet 2 of 3"));
    Key(Qt::Key_Up);
    EXPECT_EQ(View().GetPieceName(0, 0), QStringLiteral("Column 1, Pommlet 1 of 3, selected"));
    Key(Qt::Key_Space);
    EXPECT_EQ(pFirst->text(QAccessible::Name), QStringLiteral("Column 1, Pommlet 1 of 3"));
}

// Coming to the board by Tab, the player is at the keys: the cursor shows at once.
TEST_F(KeyboardTest, TabIntoTheBoardShowsTheCursor)
{
    ASSERT_FALSE(View().IsCursorShown());
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), View().GetButton(IDC_COMPUTER_START));
    EXPECT_FALSE(View().IsCursorShown());
    Key(Qt::Key_Tab);
    ASSERT_TRUE(View().hasFocus());
    EXPECT_TRUE(View().IsCursorShown());
    const QRect outline = View().GetCursorOutline();
    EXPECT_EQ(Paint().pixel(outline.topLeft()) & 0xFFFFFF, 0x000000u);
}

namespace {

// WCAG's contrast ratio of two colours, from their relative luminance.
double Luminance(QRgb rgb)
{
    const auto channel = [](int n) {
        const double c = n / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// The focused button's ring stands out from the board's green around it and from the button as it
// looks without the focus, at least 3:1 each, all the way round.
TEST_F(KeyboardTest, FocusedButtonsRingHasContrastAgainstTheBoard)
{
    QPushButton* pStart = View().GetButton(IDC_COMPUTER_START);
    const QRect rc = pStart->geometry();
    const QImage unfocused = Paint();
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), pStart);
    const QImage focused = Paint();
    const QRgb green = unfocused.pixel(rc.left() - 1, rc.center().y());
    ASSERT_EQ(green & 0xFFFFFF, 0x328232u);
    const QPoint edges[] = {{rc.left(), rc.center().y()},     {rc.right(), rc.center().y()},
                            {rc.center().x(), rc.top()},      {rc.center().x(), rc.bottom()},
                            {rc.left() + 1, rc.center().y()}, {rc.center().x(), rc.bottom() - 1}};
    for (const QPoint& pt : edges) {
        SCOPED_TRACE(testing::Message() << pt.x() << "," << pt.y());
        EXPECT_GE(Contrast(focused.pixel(pt), green), 3.0);
        EXPECT_GE(Contrast(focused.pixel(pt), unfocused.pixel(pt)), 3.0);
    }
    // The board's pixels next to the button are untouched.
    EXPECT_EQ(focused.pixel(rc.left() - 1, rc.center().y()), green);
}

// What a screen reader is told as notifications, whatever has the focus: the first line of the run
// (a new game, with the keys), then every move; a refused key only beeps.
class AnnouncementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_pFrame->PreCreateWindow());
        ASSERT_EQ(m_pFrame->OnCreate(), 0);
        m_pTold = std::make_unique<QSignalSpy>(&View().GetAccessibility().GetAnnouncer(), &CAnnouncer::shown);
        View().OnInitialUpdate();
    }
    void TearDown() override { m_pFrame.reset(); }

    CDovetarnView& View() { return *m_pFrame->GetView(); }
    QStringList Told() const
    {
        QStringList texts;
        for (const QList<QVariant>& args : *m_pTold)
            texts << args[0].toString();
        return texts;
    }
    void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    std::unique_ptr<CMainFrame> m_pFrame;
    std::unique_ptr<QSignalSpy> m_pTold;
};

TEST_F(AnnouncementTest, FirstLineTellsTheKeysThenEveryMoveIsTold)
{
    // Set up before the window shows: said once the window is active, after its focus.
    const QString strFirst = View().GetBoardDescription() + QStringLiteral(" ") + QString::fromStdString(KeysText());
    EXPECT_TRUE(Told().isEmpty());
    EXPECT_EQ(View().GetAccessibility().GetAnnouncer().Pending(), QStringList{strFirst});
    m_pFrame->show();
    m_pFrame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !Told().isEmpty(); }, 5000));
    EXPECT_EQ(Told(), QStringList{strFirst});
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^New game\\. Columns: \\d, \\d, \\d\\. Arrow keys move, Space "
                                                  "selects, Return takes\\.$"))
                    .match(strFirst)
                    .hasMatch())
        << strFirst.toStdString();

    View().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().hasFocus(); }, 5000));
    // A selection is no move; a piece of another stack is refused with the beep alone.
    QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);
    Key(Qt::Key_Space);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_EQ(beeps.count(), 1);
    EXPECT_EQ(Told().size(), 1);
    // The move, as the board's description tells it, without the keys this time.
    Key(Qt::Key_Return);
    ASSERT_EQ(Told().size(), 2);
    EXPECT_TRUE(Told()[1].startsWith(QStringLiteral("You took 1 from column 1. Columns: "))) << Told()[1].toStdString();
    EXPECT_EQ(Told()[1], View().GetBoardDescription());
    // The computer's answer.
    for (int t = 0; t < 6 && View().GetTurnCycle().GetPhase() != PHASE_HUMAN; ++t) {
        QTimerEvent tick(1);
        QApplication::sendEvent(&View(), &tick);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return Told().size() == 3; }, 5000)) << Told().join('|').toStdString();
    EXPECT_TRUE(Told()[2].startsWith(QStringLiteral("Computer took "))) << Told()[2].toStdString();
    // A new document's new game (Ctrl+N, Open).
    View().OnInitialUpdate();
    ASSERT_EQ(Told().size(), 4);
    EXPECT_TRUE(Told()[3].startsWith(QStringLiteral("New game. Columns: "))) << Told()[3].toStdString();
    EXPECT_FALSE(Told()[3].contains(QStringLiteral("Arrow keys")));
}
