// A main window with its board view on the offscreen platform, and helpers to play it by clicks and ticks.
#pragma once

#include "DovetarnView.h"
#include "MainFrame.h"
#include "MessageBoxCloser.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_pFrame->PreCreateWindow());
        ASSERT_EQ(m_pFrame->OnCreate(), 0);
        View().OnInitialUpdate();
        m_pFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pFrame.get()));
    }
    void TearDown() override { m_pFrame.reset(); }

    CDovetarnView& View() { return *m_pFrame->GetView(); }
    CTurnCycle& Turns() { return View().GetTurnCycle(); }
    CBoard& Board() { return View().GetBoard(); }

    // Deals new games until the columns show the stacks in the wanted order.
    void ForceRotation(int32_t nRotation)
    {
        for (int i = 0; i < 1000 && Turns().GetRotation() != nRotation; ++i)
            Turns().ResetGame();
        ASSERT_EQ(Turns().GetRotation(), nRotation);
        Paint();
    }

    QImage Paint() { return View().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Where a piece stands on screen: positions are those of the latest paint.
    QPoint CentreOf(int32_t nStack, int32_t nSlot)
    {
        Paint();
        const CRect rc = Board().PieceAt(nStack, nSlot).GetRect();
        return {rc.left + rc.Width() / 2, rc.top + rc.Height() / 2};
    }

    void LeftClick(const QPoint& pt) { QTest::mouseClick(&View(), Qt::LeftButton, {}, pt); }
    void RightClick(const QPoint& pt = {5, 5}) { QTest::mouseClick(&View(), Qt::RightButton, {}, pt); }

    // Selects the first n present pieces of a stack by clicking them (corners first, then the centre).
    void ClickPieces(int32_t nStack, int32_t n)
    {
        for (int32_t j = 0; j < SlotsInStack(nStack) && n > 0; ++j) {
            if (Board().PieceAt(nStack, j).GetState() != PIECE_PRESENT)
                continue;
            LeftClick(ClickPointOf(nStack, j));
            --n;
        }
    }

    // A point of the piece that no other present piece covers later in visiting order.
    QPoint ClickPointOf(int32_t nStack, int32_t nSlot)
    {
        Paint();
        const CRect rc = Board().PieceAt(nStack, nSlot).GetRect();
        if (nSlot == 4)
            return {rc.left + rc.Width() / 2, rc.top + rc.Height() / 2};
        // Corners: the outer edge, away from the centre piece.
        const int x = (nSlot == 0 || nSlot == 1) ? rc.left + 5 : rc.right - 5;
        const int y = (nSlot == 0 || nSlot == 2) ? rc.top + 5 : rc.bottom - 5;
        return {x, y};
    }

    void Tick()
    {
        QTimerEvent event(1);
        QApplication::sendEvent(&View(), &event);
    }

    // The computer's turn, tick by tick, until the human is to move or a game's end is told.
    void TickUntilHumanOrMessage(const CMessageBoxCloser& closer)
    {
        for (int t = 0; t < 6 && Turns().GetPhase() != PHASE_HUMAN && closer.Texts().empty(); ++t)
            Tick();
    }

    std::unique_ptr<CMainFrame> m_pFrame;
};
