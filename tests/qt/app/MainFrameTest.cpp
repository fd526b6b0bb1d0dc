// The main window around the board: the menu bar left in keyboard mode shows which title holds the
// keyboard, the status bar's last pane stands clear of the window's edge, and the fixed-size windows
// take the size a compositor gives them when maximized.
#include "BoardView.h"
#include "DovetarnView.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "MessagePane.h"
#include "OptionDlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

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

// What a compositor does to a fixed-size window on Wayland, where the toolkit's own title bar offers
// maximize whatever the window's flags: the button asks the native window, and the compositor then
// sends the size of its work area, which a maximized window must take exactly or the compositor ends
// the connection. So the limit must be gone as soon as the window asks, before any answer. Once the
// window is normal again it has its fixed size back. The board keeps its size in the middle of
// its green.
void ExpectMaximizeHonoured(QWidget* pWindow, CDovetarnView* pView)
{
    const QSize fixed = pWindow->size();
    ASSERT_EQ(fixed, pWindow->minimumSize());
    ASSERT_EQ(fixed, pWindow->maximumSize());
    QWindow* pHandle = pWindow->windowHandle();
    ASSERT_NE(nullptr, pHandle);
    const QSize work = pHandle->screen()->availableGeometry().size();
    ASSERT_TRUE(work.width() > fixed.width() && work.height() > fixed.height());

    pHandle->setWindowStates(Qt::WindowMaximized);
    EXPECT_GE(pHandle->maximumSize().width(), work.width());
    EXPECT_GE(pHandle->maximumSize().height(), work.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pWindow->isMaximized() && pWindow->width() > fixed.width(); }))
        << "still " << pWindow->width() << " x " << pWindow->height();
    if (pView != nullptr) {
        // In the middle, to the pixel that halving an odd width leaves over.
        ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(2 * pView->x() + pView->width() - pWindow->width()) <= 1; }))
            << "board at " << pView->x() << " wide " << pView->width() << " in " << pWindow->width();
        EXPECT_EQ(pView->GetFormSize(), pView->size());
        const QImage image = pWindow->grab().toImage();
        const QColor green(GetRValue(BOARD_BACKGROUND), GetGValue(BOARD_BACKGROUND), GetBValue(BOARD_BACKGROUND));
        const QPoint left(pView->x() / 2, pView->geometry().center().y());
        const QPoint right((pView->geometry().right() + pWindow->width()) / 2, left.y());
        EXPECT_EQ(green, image.pixelColor(left));
        EXPECT_EQ(green, image.pixelColor(right));
    }

    pHandle->setWindowStates(Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pWindow->isMaximized() && pWindow->size() == fixed; }))
        << "now " << pWindow->width() << " x " << pWindow->height();
    EXPECT_EQ(fixed, pWindow->minimumSize());
    EXPECT_EQ(fixed, pWindow->maximumSize());
}

// Runs the check on the modal window that opens while open() runs, then closes that window.
void CheckModal(const std::function<void()>& open, const std::function<void(QWidget*)>& close)
{
    bool bChecked = false;
    QTimer::singleShot(0, [&] {
        QWidget* pModal = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            pModal = QApplication::activeModalWidget();
            return pModal != nullptr && pModal->isVisible();
        }));
        if (pModal == nullptr)
            return;
        ExpectMaximizeHonoured(pModal, nullptr);
        bChecked = true;
        close(pModal);
    });
    open();
    EXPECT_TRUE(bChecked);
}

TEST_F(MainFrameTest, EveryFixedSizeWindowTakesTheSizeOfAMaximize)
{
    struct Case {
        const char* pszWindow;
        std::function<void(MainFrameTest&)> check;
    };
    const Case cases[] = {
        {"main window",
         [](MainFrameTest& test) { ExpectMaximizeHonoured(test.m_pFrame.get(), test.m_pFrame->GetView()); }},
        {"dialog",
         [](MainFrameTest& test) {
             COptionDlg dlg(test.m_pFrame.get());
             CheckModal([&] { dlg.DoModal(); }, [](QWidget* pModal) { static_cast<QDialog*>(pModal)->reject(); });
         }},
        {"message box",
         [](MainFrameTest& test) {
             CheckModal([&] { ShowMessageBox(test.m_pFrame.get(), QStringLiteral("A message."), false); },
                        [](QWidget* pModal) { static_cast<QDialog*>(pModal)->accept(); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWindow);
        c.check(*this);
    }
}

} // namespace
