// The main window around the board: the menu bar left in keyboard mode shows which title holds the
// keyboard, and the status bar's last pane stands clear of the window's edge.
#include "DovetarnView.h"
#include "MainFrame.h"
#include "MessagePane.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pFrame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_pFrame->PreCreateWindow());
        ASSERT_EQ(0, m_pFrame->OnCreate());
        m_pFrame->GetView()->OnInitialUpdate();
        m_pFrame->show();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    }
    void TearDown() override
    {
        if (QWidget* pPopup = QApplication::activePopupWidget())
            pPopup->close();
        m_pFrame.reset();
    }

public:
    QMenuBar* MenuBar() const { return m_pFrame->menuBar(); }
    QWindow* Window() const { return m_pFrame->windowHandle(); }
    QAction* Title(int nIndex) const { return MenuBar()->actions().at(nIndex); }
    bool InKeyboardMode() const { return MenuBar()->hasFocus() && MenuBar()->activeAction() != nullptr; }

    // The share of a title's pixels in the highlight colour, in percent.
    int HighlightedPercent(QAction* pTitle) const
    {
        const QImage image = MenuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor highlight = MenuBar()->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect rc = MenuBar()->actionGeometry(pTitle) & image.rect();
        int nLit = 0;
        for (int y = rc.top(); y <= rc.bottom(); ++y) {
            for (int x = rc.left(); x <= rc.right(); ++x) {
                const QColor c(image.pixel(x, y));
                if (std::abs(c.red() - highlight.red()) + std::abs(c.green() - highlight.green()) +
                        std::abs(c.blue() - highlight.blue()) <
                    40)
                    ++nLit;
            }
        }
        return rc.isEmpty() ? 0 : 100 * nLit / (rc.width() * rc.height());
    }

protected:
    std::unique_ptr<CMainFrame> m_pFrame;
};

// The ways into keyboard mode as a player takes them: a tap of Alt, and Escape out of a menu opened
// with the mouse. The title that holds the keyboard is highlighted, the other is not, and leaving
// keyboard mode takes the highlight away; the status bar's message pane stays blank there.
TEST_F(MainFrameTest, TheMenuBarInKeyboardModeHighlightsTheTitleThatHoldsTheKeyboard)
{
    struct Way {
        const char* pszName;
        std::function<void(MainFrameTest&)> enter;
    };
    const Way ways[] = {
        {"a tap of Alt", [](MainFrameTest& t) { QTest::keyClick(t.Window(), Qt::Key_Alt, Qt::AltModifier); }},
        {"Escape out of a menu opened with the mouse",
         [](MainFrameTest& t) {
             const QPoint pt =
                 t.MenuBar()->mapTo(t.MenuBar()->window(), t.MenuBar()->actionGeometry(t.Title(1)).center());
             QTest::mouseClick(t.Window(), Qt::LeftButton, {}, pt);
             QMenu* pMenu = t.Title(1)->menu();
             ASSERT_TRUE(QTest::qWaitFor([pMenu] { return pMenu->isVisible(); }, 3000));
             QTest::keyClick(pMenu, Qt::Key_Escape);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.pszName);
        ASSERT_FALSE(InKeyboardMode());
        EXPECT_EQ(0, HighlightedPercent(Title(0)));
        EXPECT_EQ(0, HighlightedPercent(Title(1)));

        way.enter(*this);
        ASSERT_TRUE(QTest::qWaitFor([this] { return InKeyboardMode(); }, 3000)) << "not in keyboard mode";
        QAction* pHeld = MenuBar()->activeAction();
        QAction* pOther = pHeld == Title(0) ? Title(1) : Title(0);
        EXPECT_GE(HighlightedPercent(pHeld), 50) << pHeld->text().toStdString();
        EXPECT_EQ(0, HighlightedPercent(pOther)) << pOther->text().toStdString();
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_pFrame->GetMessagePane()->text().isEmpty(); }, 3000));

        QTest::keyClick(MenuBar(), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !InKeyboardMode(); }, 3000));
        EXPECT_EQ(0, HighlightedPercent(pHeld));
    }
}

// The indicator panes end as far from the window's right edge as the message pane begins from its
// left one.
TEST_F(MainFrameTest, TheLastStatusPaneStandsClearOfTheWindowsEdge)
{
    QStatusBar* pBar = m_pFrame->statusBar();
    ASSERT_EQ(m_pFrame->width(), pBar->mapTo(m_pFrame.get(), QPoint(pBar->width(), 0)).x());
    const QLabel* pLast = nullptr;
    for (const QLabel* pPane : pBar->findChildren<QLabel*>()) {
        if (pPane->frameShape() == QFrame::Panel && (pLast == nullptr || pPane->x() > pLast->x()))
            pLast = pPane;
    }
    ASSERT_NE(nullptr, pLast);
    const int nLeftMargin = m_pFrame->GetMessagePane()->x();
    const int nRightMargin = pBar->width() - 1 - pLast->geometry().right();
    EXPECT_GE(nRightMargin, 1);
    EXPECT_EQ(nLeftMargin, nRightMargin);
}

} // namespace
