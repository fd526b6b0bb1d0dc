// The board view on screen: layout, painting, clicks, beeps, menus and whole games played by clicks and ticks.
#include "ViewFixture.h"

#include "DialogUnits.h"
#include "Profile.h"
#include "Resource.h"
#include "Settings.h"

#include <QAction>
#include <QPushButton>
#include <QSignalSpy>

#include <array>

namespace {

constexpr QRgb BOARD_GREEN = qRgb(50, 130, 50);

// Pixels of a rectangle that differ from the board's green.
int NonBackground(const QImage& img, const CRect& rc)
{
    int nCount = 0;
    for (int y = std::max(0, rc.top); y < std::min(img.height(), rc.bottom); ++y)
        for (int x = std::max(0, rc.left); x < std::min(img.width(), rc.right); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (BOARD_GREEN & 0xFFFFFF))
                ++nCount;
    return nCount;
}

QImage Crop(const QImage& img, const CRect& rc)
{
    return img.copy(rc.left, rc.top, rc.Width(), rc.Height());
}

} // namespace

TEST_F(ViewTest, FormAndWindowAreFittedToTheBoardForm)
{
    EXPECT_EQ(View().GetFormSize(), QSize(480, 392));
    EXPECT_EQ(View().size(), QSize(480, 392));
    EXPECT_EQ(m_pFrame->width(), 480);
    // Fixed size: minimum and maximum agree, so nothing can resize it.
    EXPECT_EQ(m_pFrame->minimumSize(), m_pFrame->maximumSize());
    EXPECT_FALSE(m_pFrame->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(m_pFrame->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(m_pFrame->windowTitle(), QStringLiteral("12Pommlet"));
    // Spacing from the frame's width and the right edge (57) of a piece not yet painted.
    EXPECT_EQ(View().GetSpacing(), (480 - 157) / 2);

    // The top-left corner stays where the 570 x 480 window was centred.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(m_pFrame->pos(), QPoint(screen.width() / 2 - 285, screen.height() / 2 - 240));

    struct ButtonCase {
        int nId;
        const char* pszText;
        int x, y;
    };
    for (const ButtonCase& c :
         {ButtonCase{IDC_COMPUTER_START, "Computer start", 221, 178}, ButtonCase{IDC_GIVE_UP, "Give up!", 221, 207},
          ButtonCase{IDC_REMOVE, "Remove", 21, 178}}) {
        QPushButton* pButton = View().GetButton(c.nId);
        ASSERT_NE(pButton, nullptr) << c.pszText;
        EXPECT_EQ(pButton->text(), QString::fromUtf8(c.pszText));
        EXPECT_EQ(pButton->geometry(), QRect(DluToPixelX(c.x), DluToPixelY(c.y), DluToPixelX(81), DluToPixelY(18)));
    }
}

TEST_F(ViewTest, ColumnsShowTheStacksInTheRotatedOrder)
{
    // Left to right, the number of pieces each column shows for rotation 0, 1 and 2.
    const std::array<std::array<int, 3>, 3> expected = {{{3, 4, 5}, {4, 5, 3}, {5, 3, 4}}};
    const int32_t nSpacing = View().GetSpacing();
    const std::array<CPoint, 5> slotOffsets = {{{20, 40}, {20, 140}, {80, 40}, {80, 140}, {50, 90}}};
    for (int32_t nRotation = 0; nRotation < 3; ++nRotation) {
        ForceRotation(nRotation);
        const QImage img = Paint();
        for (int k = 0; k < 3; ++k) {
            int nPieces = 0;
            for (const CPoint& slot : slotOffsets) {
                // A slot shows a piece when its picture's area is mostly not board green.
                const CRect rc{slot.x + k * nSpacing + 10, slot.y + 10, slot.x + k * nSpacing + 48, slot.y + 20};
                if (NonBackground(img, rc) > rc.Width() * rc.Height() / 2)
                    ++nPieces;
            }
            EXPECT_EQ(nPieces, expected[nRotation][k]) << "rotation " << nRotation << " column " << k;
        }
    }
}

TEST_F(ViewTest, ClickSelectsAndSecondClickDeselects)
{
    ForceRotation(0);
    const QImage before = Paint();
    const CRect rc = Board().PieceAt(0, 0).GetRect();

    LeftClick(ClickPointOf(0, 0));
    EXPECT_EQ(Board().PieceAt(0, 0).IsSelected(), 1);
    const QImage selected = Paint();
    EXPECT_NE(Crop(selected, rc), Crop(before, rc));
    // The outline stays: what was green around the figure is still green.
    EXPECT_EQ(NonBackground(selected, rc), NonBackground(before, rc));

    LeftClick(ClickPointOf(0, 0));
    EXPECT_EQ(Board().PieceAt(0, 0).IsSelected(), 0);
    EXPECT_EQ(Crop(Paint(), rc), Crop(before, rc));
}

TEST_F(ViewTest, RefusedClicksBeep)
{
    ForceRotation(0);
    QSignalSpy beeps(&View(), &CDovetarnView::warningBeeped);

    LeftClick({5, 5}); // the background
    EXPECT_EQ(beeps.count(), 1);

    LeftClick(ClickPointOf(1, 0));
    LeftClick(ClickPointOf(2, 0)); // another stack than the selection's
    EXPECT_EQ(beeps.count(), 2);
    EXPECT_EQ(Board().PieceAt(2, 0).IsSelected(), 0);

    RightClick(); // removes the selection and hands the turn to the computer
    EXPECT_EQ(Turns().GetPhase(), PHASE_COMPUTER);
    LeftClick(ClickPointOf(2, 0));
    EXPECT_EQ(beeps.count(), 3);

    // A right click with nothing selected makes no sound.
    Tick();
    Tick();
    ASSERT_EQ(Turns().GetPhase(), PHASE_COMPUTER_PICKED);
    Tick();
    ASSERT_EQ(Turns().GetPhase(), PHASE_HUMAN);
    RightClick();
    EXPECT_EQ(beeps.count(), 3);
}

TEST_F(ViewTest, TheCentrePieceTakesTheOverlapUntilItIsRemoved)
{
    ForceRotation(0);
    Paint();
    const CRect centre = Board().PieceAt(2, 4).GetRect();
    const QPoint overlap(centre.left + 3, centre.top + 3); // also inside the top-left corner piece
    ASSERT_TRUE(Board().PieceAt(2, 0).HitTest(overlap.x(), overlap.y()));

    EXPECT_EQ(View().PieceFromPoint(overlap), &Board().PieceAt(2, 4));
    Board().PieceAt(2, 4).SetState(PIECE_REMOVED);
    EXPECT_EQ(View().PieceFromPoint(overlap), &Board().PieceAt(2, 0));
    // One pixel past the picture still hits; two do not.
    const CRect corner = Board().PieceAt(0, 0).GetRect();
    EXPECT_EQ(View().PieceFromPoint(QPoint(corner.left + 58, corner.top)), &Board().PieceAt(0, 0));
    EXPECT_EQ(View().PieceFromPoint(QPoint(corner.left + 59, corner.top)), nullptr);
}

TEST_F(ViewTest, NoKeyColourEverReachesTheScreen)
{
    ForceRotation(1);
    ClickPieces(2, 5); // every picture kind on screen: selected and normal
    const QImage img = Paint();
    int nMagenta = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                ++nMagenta;
    EXPECT_EQ(nMagenta, 0);
}

TEST_F(ViewTest, MenuItemsFollowThePlay)
{
    ForceRotation(0);
    QAction* pGiveUp = m_pFrame->FindMenuItem(ID_GAME_GIVE_UP);
    QAction* pOption = m_pFrame->FindMenuItem(ID_GAME_OPTION);
    QAction* pResults = m_pFrame->FindMenuItem(ID_GAME_RESULTS);
    ASSERT_TRUE(pGiveUp && pOption && pResults);

    auto state = [&] {
        m_pFrame->UpdateMenuItems();
        return std::array<bool, 3>{pGiveUp->isEnabled(), pOption->isEnabled(), pResults->isEnabled()};
    };
    EXPECT_EQ(state(), (std::array<bool, 3>{false, true, true}));
    LeftClick(ClickPointOf(0, 0));
    EXPECT_EQ(state(), (std::array<bool, 3>{true, true, true}));
    RightClick();
    EXPECT_EQ(state(), (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(pGiveUp->statusTip(), QStringLiteral("Do you really want to give up?"));

    CMessageBoxCloser closer;
    m_pFrame->OnCommand(ID_GAME_GIVE_UP);
    ASSERT_EQ(closer.Texts(), std::vector<QString>{QStringLiteral("Try again!")});
    EXPECT_EQ(closer.Captions(), std::vector<QString>{QStringLiteral("12Pommlet")});
    EXPECT_EQ(closer.Icons(), std::vector<QMessageBox::Icon>{QMessageBox::NoIcon});
    EXPECT_FALSE(View().IsTicking());
    EXPECT_EQ(state(), (std::array<bool, 3>{false, true, true}));
}

TEST_F(ViewTest, ComputerWinsAGameAgainstASingleTakerAndTheWinIsStored)
{
    const int32_t nCompBefore = Turns().GetCompWin();
    CMessageBoxCloser closer;
    // The human always takes one piece of the first non-empty stack.
    for (int nMove = 0; nMove < 20 && closer.Texts().empty(); ++nMove) {
        ASSERT_NE(Turns().GetPhase(), PHASE_COMPUTER);
        Board().UpdateCounts();
        int32_t s = 0;
        while (Board().GetCount(s) == 0)
            ++s;
        ClickPieces(s, 1);
        QTest::mouseClick(View().GetButton(IDC_REMOVE), Qt::LeftButton);
        ASSERT_TRUE(View().IsTicking());
        TickUntilHumanOrMessage(closer);
    }
    ASSERT_EQ(closer.Texts().size(), 1u);
    EXPECT_TRUE(closer.Texts()[0].startsWith(QStringLiteral("YOU LOSE!!\n\nComputer: ")))
        << closer.Texts()[0].toStdString();
    EXPECT_EQ(Turns().GetCompWin(), nCompBefore + 1);
    EXPECT_EQ(ReadSetting(SETTING_COMP_WIN), static_cast<uint32_t>(nCompBefore + 1));
    // A fresh, full board waits for the next game.
    EXPECT_FALSE(View().IsTicking());
    EXPECT_EQ(Turns().GetPhase(), PHASE_NOT_STARTED);
    EXPECT_FALSE(Board().UpdateCounts());
    EXPECT_EQ(Board().GetCount(0) + Board().GetCount(1) + Board().GetCount(2), 12);
}

TEST_F(ViewTest, ComputerStartRunsTheTimerAndShowsItsPick)
{
    CMessageBoxCloser closer;
    QTest::mouseClick(View().GetButton(IDC_COMPUTER_START), Qt::LeftButton);
    EXPECT_TRUE(View().IsTicking());
    EXPECT_FALSE(View().GetButton(IDC_COMPUTER_START)->isEnabled());
    EXPECT_TRUE(View().GetButton(IDC_GIVE_UP)->isEnabled());
    // The pacing counter decides whether the pick shows on the first or the second tick.
    for (int t = 0; t < 2 && Turns().GetPhase() == PHASE_COMPUTER; ++t)
        Tick();
    ASSERT_EQ(Turns().GetPhase(), PHASE_COMPUTER_PICKED);
    EXPECT_TRUE(Board().AnySelected());
    // The real timer drives the rest: the pick disappears and the human is to move.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Turns().GetPhase() == PHASE_HUMAN; }, 10000));
    EXPECT_TRUE(closer.Texts().empty());
}
