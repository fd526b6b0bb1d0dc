// Presses on the board's buttons and double clicks on its pieces, delivered as the windowing system
// delivers them; and the one random source behind the column order and the computer's moves.
#include "Resource.h"
#include "ViewFixture.h"
#include "WindowInput.h"

#include <QSignalSpy>

#include <cstdlib>
#include <vector>

namespace {

class BoardMouseTest : public ViewTest {
protected:
    QPushButton* Button(int nId) { return View().GetButton(nId); }
    QPoint Centre(QWidget* pWidget) { return pWidget->rect().center(); }
    int Present(int32_t nStack)
    {
        int n = 0;
        for (int32_t j = 0; j < SlotsInStack(nStack); ++j)
            n += Board().PieceAt(nStack, j).GetState() == PIECE_PRESENT ? 1 : 0;
        return n;
    }

    // Presence and selection of every piece, stack by stack.
    std::vector<int> Pieces()
    {
        std::vector<int> pieces;
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s); ++j) {
                const CPiece& piece = Board().PieceAt(s, j);
                pieces.push_back(piece.GetState() == PIECE_PRESENT ? (piece.IsSelected() ? 2 : 1) : 0);
            }
        return pieces;
    }
};

// An enabled button takes every press on it; a disabled one lets presses through to the board.
TEST_F(BoardMouseTest, EnabledButtonsTakeEveryPressAndDisabledOnesPassThemToTheBoard)
{
    enum EFFECT { NOTHING, BEEP, REMOVES_SELECTION };
    struct Case {
        const char* pszWhat;
        bool bSelectFirst; // a piece of stack 0 selected before the press
        int nButton;
        Qt::MouseButton nMouse;
        bool bEnabled; // the button's state at the press, as the turn cycle sets it
        EFFECT nEffect;
    };
    const Case cases[] = {
        {"right on enabled Give up", true, IDC_GIVE_UP, Qt::RightButton, true, NOTHING},
        {"right on enabled Remove", true, IDC_REMOVE, Qt::RightButton, true, NOTHING},
        {"middle on enabled Give up", true, IDC_GIVE_UP, Qt::MiddleButton, true, NOTHING},
        {"right on enabled Computer start", false, IDC_COMPUTER_START, Qt::RightButton, true, NOTHING},
        {"left on disabled Remove", false, IDC_REMOVE, Qt::LeftButton, false, BEEP},
        {"left on disabled Give up", false, IDC_GIVE_UP, Qt::LeftButton, false, BEEP},
        {"right on disabled Computer start", true, IDC_COMPUTER_START, Qt::RightButton, false, REMOVES_SELECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        View().StartNewGame();
        if (c.bSelectFirst)
            ClickPieces(0, 1);
        ASSERT_EQ(c.bEnabled, Button(c.nButton)->isEnabled());
        const std::vector<int> before = Pieces();
        QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);

        ClickAt(Button(c.nButton), Centre(Button(c.nButton)), c.nMouse);

        EXPECT_EQ(c.nEffect == BEEP ? 1 : 0, beeps.count());
        if (c.nEffect == REMOVES_SELECTION) {
            EXPECT_EQ(2, Present(0));
            EXPECT_NE(PHASE_NOT_STARTED, Turns().GetPhase());
        } else {
            EXPECT_EQ(before, Pieces());
            EXPECT_EQ(PHASE_NOT_STARTED, Turns().GetPhase());
            EXPECT_FALSE(View().IsTicking());
        }
    }
}

// The second press of a double click does nothing: the first one has acted already.
TEST_F(BoardMouseTest, ADoubleClickActsOnceOnTheBoard)
{
    struct Case {
        const char* pszWhat;
        int nPreselected;      // pieces of stack 0 selected first (left clicks)
        int32_t nStack, nSlot; // the piece double-clicked
        Qt::MouseButton nMouse;
        int nBeeps;
        int nSelectedAfter; // selected pieces in stack 0 afterwards
        int nCountAfter;    // pieces left in stack 0
    };
    const Case cases[] = {
        {"left on an unselected piece selects it", 0, 0, 0, Qt::LeftButton, 0, 1, 3},
        {"left on a selected piece deselects it", 1, 0, 0, Qt::LeftButton, 0, 0, 3},
        {"left on another stack's piece beeps once", 1, 1, 0, Qt::LeftButton, 1, 1, 3},
        {"right removes the selection once", 2, 0, 0, Qt::RightButton, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        View().StartNewGame();
        ClickPieces(0, c.nPreselected);
        QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);

        DoubleClickAt(&View(), ClickPointOf(c.nStack, c.nSlot), c.nMouse);

        EXPECT_EQ(c.nBeeps, beeps.count());
        int nSelected = 0;
        for (int32_t j = 0; j < SlotsInStack(0); ++j)
            nSelected += Board().PieceAt(0, j).GetState() == PIECE_PRESENT && Board().PieceAt(0, j).IsSelected();
        EXPECT_EQ(c.nSelectedAfter, nSelected);
        EXPECT_EQ(c.nCountAfter, Present(0));
        EXPECT_EQ(c.nMouse == Qt::RightButton ? PHASE_COMPUTER : PHASE_NOT_STARTED, Turns().GetPhase());
    }
}

// The view and everything it holds draw from the process's one standard generator: with the same
// seed, two views deal the same column orders and the computer answers the same moves the same way.
class SharedRandomTest : public ::testing::Test {
protected:
    struct CRecord {
        std::vector<int32_t> rotations;
        std::vector<int32_t> counts; // the three stacks after each computer move
        bool operator==(const CRecord&) const = default;
    };

    static CRecord Play(unsigned nSeed)
    {
        CMainFrame frame;
        EXPECT_TRUE(frame.PreCreateWindow());
        EXPECT_EQ(0, frame.OnCreate());
        CDovetarnView& view = *frame.GetView();
        view.OnInitialUpdate();
        std::srand(nSeed);
        CTurnCycle& turns = view.GetTurnCycle();
        CBoard& board = view.GetBoard();
        CRecord record;
        for (int nGame = 0; nGame < 6; ++nGame) {
            view.StartNewGame();
            record.rotations.push_back(turns.GetRotation());
            // Two pieces off the three-piece stack leave 1, 4, 5: a position the computer cannot
            // win, where it takes one piece at random.
            board.PieceAt(0, 0).SetSelected(1);
            board.PieceAt(0, 1).SetSelected(1);
            turns.Remove();
            for (int t = 0; t < 6 && turns.GetPhase() != PHASE_HUMAN; ++t)
                turns.Tick();
            for (int32_t s = 0; s < STACK_COUNT; ++s)
                record.counts.push_back(board.GetCount(s));
        }
        return record;
    }
};

TEST_F(SharedRandomTest, TheSameSeedGivesTheSameColumnOrdersAndComputerMovesInTwoViews)
{
    bool bSeedsDiffer = false;
    const CRecord first = Play(1);
    for (const unsigned nSeed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(nSeed);
        const CRecord a = Play(nSeed);
        const CRecord b = Play(nSeed);
        EXPECT_EQ(a.rotations, b.rotations);
        EXPECT_EQ(a.counts, b.counts);
        bSeedsDiffer = bSeedsDiffer || !(a == first);
    }
    // The source is really drawn from: other seeds give other games.
    EXPECT_TRUE(bSeedsDiffer);
}

} // namespace
