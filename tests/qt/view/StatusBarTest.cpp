// The status bar's message pane while the user moves through the menus with the mouse and the
// keyboard: what it says, where it says it, and that every prompt can be read whole.
#include "Resource.h"
#include "Strings.h"
#include "ViewFixture.h"
#include "WindowInput.h"

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <functional>

namespace {

const QString READY = QStringLiteral("Ready");
const QString BLANK;

class StatusBarTest : public ViewTest {
public:
    // The steps of a table act through these.
    using ViewTest::View;

protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        m_pFrame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pFrame.get()));
    }
    void TearDown() override
    {
        if (QWidget* pPopup = QApplication::activePopupWidget())
            pPopup->close();
        ViewTest::TearDown();
    }

public:
    QStatusBar* Bar() { return m_pFrame->statusBar(); }
    QMenuBar* MenuBar() { return m_pFrame->menuBar(); }

    // The pane's left edge to the first indicator: where messages are shown.
    QLabel* LeftmostLabel()
    {
        QLabel* pLeft = nullptr;
        for (QLabel* pLabel : Bar()->findChildren<QLabel*>()) {
            if (pLabel->isVisible() && (pLeft == nullptr || pLabel->x() < pLeft->x()))
                pLeft = pLabel;
        }
        return pLeft;
    }
    int IndicatorsLeft()
    {
        int nLeft = Bar()->width();
        for (QLabel* pLabel : Bar()->findChildren<QLabel*>()) {
            if (pLabel->isVisible() && pLabel->frameShape() == QFrame::Panel)
                nLeft = std::min(nLeft, pLabel->x());
        }
        return nLeft;
    }

    // What the message pane shows, however the status bar came to show it.
    QString Shown()
    {
        if (!Bar()->currentMessage().isEmpty())
            return Bar()->currentMessage().trimmed();
        QLabel* pLabel = LeftmostLabel();
        return pLabel != nullptr ? pLabel->text().trimmed() : QStringLiteral("<no pane>");
    }

    // Waits for the text, then lets everything queued run and checks that it stays.
    void ExpectShown(const QString& strExpected, const char* pszWhen)
    {
        SCOPED_TRACE(pszWhen);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == strExpected; }, 3000))
            << "shows \"" << Shown().toStdString() << "\"";
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(strExpected, Shown());
    }

    QAction* Title(int nIndex) { return MenuBar()->actions().at(nIndex); }
    QMenu* Menu(int nIndex) { return Title(nIndex)->menu(); }
    QPoint TitleCentre(int nIndex) { return MenuBar()->actionGeometry(Title(nIndex)).center(); }
    QPoint ItemCentre(QMenu* pMenu, int nIndex) { return pMenu->actionGeometry(pMenu->actions().at(nIndex)).center(); }

    void OpenByClick(int nIndex)
    {
        ClickAt(MenuBar(), TitleCentre(nIndex));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Menu(nIndex)->isVisible(); }, 3000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu(nIndex)));
    }
    void Escape()
    {
        QWidget* pTarget = QApplication::activePopupWidget();
        if (pTarget == nullptr)
            pTarget = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : m_pFrame.get();
        QTest::keyClick(pTarget, Qt::Key_Escape);
    }
    // A point of the board clear of pieces and buttons.
    QPoint BoardBackground() { return QPoint(View().width() - 5, 5); }
    void StartAGame()
    {
        ClickPieces(2, 1);
        View().OnRemove();
        ASSERT_EQ(PHASE_COMPUTER, Turns().GetPhase());
    }
};

// Menu-bar titles, and every way a menu closes: "Ready" whenever no menu is open, whatever path
// the pointer and the keys took; blank while a menu is open over no item, or in keyboard mode.
TEST_F(StatusBarTest, ReadyWheneverNoMenuIsOpenOnEveryPath)
{
    struct Step {
        const char* pszWhat;
        std::function<void(StatusBarTest&)> act;
        QString strShown;
    };
    const Step steps[] = {
        {"idle", [](StatusBarTest&) {}, READY},
        {"pointer on the closed File title", [](StatusBarTest& t) { MoveTo(t.MenuBar(), t.TitleCentre(0)); }, READY},
        {"pointer on the closed Help title", [](StatusBarTest& t) { MoveTo(t.MenuBar(), t.TitleCentre(1)); }, READY},
        {"pointer off the titles", [](StatusBarTest& t) { MoveTo(&t.View(), t.BoardBackground()); }, READY},
        {"File opened by a click", [](StatusBarTest& t) { t.OpenByClick(0); }, BLANK},
        {"pointer over to the Help title", [](StatusBarTest& t) { MoveTo(t.MenuBar(), t.TitleCentre(1)); }, BLANK},
        {"closed by a click on the board",
         [](StatusBarTest& t) {
             ClickAt(&t.View(), t.BoardBackground());
             ASSERT_TRUE(QTest::qWaitFor([&t] { return QApplication::activePopupWidget() == nullptr; }, 3000));
         },
         READY},
        {"pointer rests on the File title after the menu closed",
         [](StatusBarTest& t) { MoveTo(t.MenuBar(), t.TitleCentre(0)); }, READY},
        {"File opened again", [](StatusBarTest& t) { t.OpenByClick(0); }, BLANK},
        {"closed by Escape", [](StatusBarTest& t) { t.Escape(); }, QString()}, // keyboard mode or not: checked below
        {"pointer passes over File and away, then the board is clicked",
         [](StatusBarTest& t) {
             if (t.MenuBar()->hasFocus())
                 t.Escape(); // out of keyboard mode
             MoveTo(t.MenuBar(), t.TitleCentre(0));
             MoveTo(&t.View(), t.BoardBackground());
             ClickAt(&t.View(), t.BoardBackground());
             ClickAt(&t.View(), t.BoardBackground());
         },
         READY},
    };
    for (const Step& step : steps) {
        step.act(*this);
        if (HasFatalFailure())
            return;
        if (QString(step.pszWhat) == QLatin1String("closed by Escape")) {
            // Escape leaves the menu bar in keyboard mode with the title highlighted (blank), or
            // leaves the menus altogether ("Ready"), as the style has it.
            const bool bKeyboardMode = MenuBar()->hasFocus() && MenuBar()->activeAction() != nullptr;
            ExpectShown(bKeyboardMode ? BLANK : READY, step.pszWhat);
            continue;
        }
        ExpectShown(step.strShown, step.pszWhat);
    }
}

// Each item under the highlight shows its prompt, greyed or not; a separator and an open menu
// with nothing highlighted show nothing.
TEST_F(StatusBarTest, EveryItemShowsItsPromptGreyedOrNotAndSeparatorsShowNothing)
{
    struct Case {
        bool bInGame;
        int nMenu;
        int nItem; // position among the menu's actions, separators included
        bool bGreyed;
        QString strShown;
    };
    const Case cases[] = {
        {false, 0, 0, true, QString::fromUtf8(STR_PROMPT_GIVE_UP)},
        {false, 0, 1, false, BLANK}, // separator
        {false, 0, 2, false, QString::fromUtf8(STR_PROMPT_OPTION)},
        {false, 0, 3, false, QString::fromUtf8(STR_PROMPT_RESULTS)},
        {false, 0, 4, false, BLANK}, // separator
        {false, 0, 5, false, QStringLiteral("Quit the application")},
        {false, 1, 0, false, QStringLiteral("Display program information, version number and copyright")},
        {true, 0, 0, false, QString::fromUtf8(STR_PROMPT_GIVE_UP)},
        {true, 0, 2, true, QString::fromUtf8(STR_PROMPT_OPTION)},
    };
    bool bInGame = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.nMenu << " item " << c.nItem
                                        << (c.bInGame ? " in a game" : ""));
        if (c.bInGame && !bInGame) {
            StartAGame();
            bInGame = true;
        }
        if (!Menu(c.nMenu)->isVisible())
            OpenByClick(c.nMenu);
        QAction* pItem = Menu(c.nMenu)->actions().at(c.nItem);
        EXPECT_EQ(c.bGreyed, !pItem->isSeparator() && !pItem->isEnabled());
        MoveTo(Menu(c.nMenu), ItemCentre(Menu(c.nMenu), c.nItem));
        ExpectShown(c.strShown, "under the pointer");
        if (!pItem->isSeparator()) {
            EXPECT_EQ(pItem, Menu(c.nMenu)->activeAction()) << "the highlight rests on the item";
        }
        if (c.nMenu == 1 || c.nItem == 5) {
            Escape();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Menu(c.nMenu)->isVisible(); }, 3000));
            if (MenuBar()->hasFocus())
                Escape();
            ExpectShown(READY, "after the menu closed");
        }
    }
}

// The arrow keys stop on greyed items too, and choosing one does nothing.
TEST_F(StatusBarTest, ArrowKeysStopOnGreyedItemsWhichDoNothingWhenChosen)
{
    struct Case {
        bool bInGame;
        int nFrom; // item highlighted first
        Qt::Key nKey;
        int nTo;
        QString strShown;
    };
    const Case cases[] = {
        {false, 2, Qt::Key_Up, 0, QString::fromUtf8(STR_PROMPT_GIVE_UP)}, // greyed before a game
        {true, 0, Qt::Key_Down, 2, QString::fromUtf8(STR_PROMPT_OPTION)}, // greyed during one
        {true, 3, Qt::Key_Up, 2, QString::fromUtf8(STR_PROMPT_OPTION)},
    };
    CMessageBoxCloser boxes;
    bool bInGame = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrom << " -> " << c.nTo << (c.bInGame ? " in a game" : ""));
        if (c.bInGame && !bInGame) {
            StartAGame();
            bInGame = true;
        }
        OpenByClick(0);
        QMenu* pFile = Menu(0);
        MoveTo(pFile, ItemCentre(pFile, c.nFrom));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pFile->activeAction() == pFile->actions().at(c.nFrom); }, 3000));
        QTest::keyClick(pFile, c.nKey);
        EXPECT_EQ(pFile->actions().at(c.nTo), pFile->activeAction());
        ExpectShown(c.strShown, "after the arrow key");

        // Enter on the greyed item: no dialog, no game given up, the menu stays where it was.
        const int32_t nPhase = Turns().GetPhase();
        QTest::keyClick(pFile, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(nullptr, QApplication::activeModalWidget());
        EXPECT_EQ(nPhase, Turns().GetPhase());
        EXPECT_TRUE(boxes.Texts().empty());
        if (pFile->isVisible())
            Escape();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pFile->isVisible(); }, 3000));
        if (MenuBar()->hasFocus())
            Escape();
        ExpectShown(READY, "after the menu closed");
    }
}

// The desktop's own face may be larger than the board's; the pane must not depend on it.
class StatusBarLargeFaceTest : public StatusBarTest {
protected:
    void SetUp() override
    {
        m_desktopFont = QApplication::font();
        QFont large = m_desktopFont;
        large.setPixelSize(13); // a common 10-point face at 96 dpi
        QApplication::setFont(large);
        StatusBarTest::SetUp();
    }
    void TearDown() override
    {
        StatusBarTest::TearDown();
        QApplication::setFont(m_desktopFont);
    }
    QFont m_desktopFont;
};

// Every text of the pane is read whole in the window as it stands, and all start at one place.
TEST_F(StatusBarLargeFaceTest, EveryPromptFitsWholeAndAllTextsStartAtOnePlace)
{
    // Leftmost and rightmost columns of the pane's text, found in the pixels.
    struct Extent {
        int nLeft = -1;
        int nRight = -1;
    };
    // Columns left of the indicators that hold a pixel much darker than the bar's background.
    auto textExtent = [this] {
        const QImage image = Bar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int nBackground = qGray(image.pixel(image.width() / 2, 1));
        Extent extent;
        for (int x = 0; x < std::min(image.width(), IndicatorsLeft()); ++x) {
            for (int y = 2; y < image.height() - 2; ++y) {
                if (qGray(image.pixel(x, y)) + 60 < nBackground) {
                    if (extent.nLeft < 0)
                        extent.nLeft = x;
                    extent.nRight = x;
                    break;
                }
            }
        }
        return extent;
    };

    ExpectShown(READY, "idle");
    const Extent ready = textExtent();
    ASSERT_GE(ready.nLeft, 0) << "no text found";

    const struct {
        int nMenu, nItem;
    } items[] = {{0, 0}, {0, 2}, {0, 3}, {0, 5}, {1, 0}};
    for (const auto& item : items) {
        SCOPED_TRACE(testing::Message() << "menu " << item.nMenu << " item " << item.nItem);
        if (!Menu(item.nMenu)->isVisible()) {
            if (QApplication::activePopupWidget() != nullptr)
                Escape();
            if (MenuBar()->hasFocus())
                Escape();
            OpenByClick(item.nMenu);
        }
        QMenu* pMenu = Menu(item.nMenu);
        MoveTo(pMenu, ItemCentre(pMenu, item.nItem));
        const QString strPrompt = pMenu->actions().at(item.nItem)->statusTip();
        ExpectShown(strPrompt, "highlighted");
        EXPECT_FALSE(strPrompt.contains(QChar(0x2026)));
        const Extent prompt = textExtent();
        // One place for every text (glyphs may begin a pixel apart).
        EXPECT_LE(std::abs(prompt.nLeft - ready.nLeft), 1) << prompt.nLeft << " vs " << ready.nLeft;
        // Whole: the text ends clear of the indicators, not cut off at the pane's edge.
        EXPECT_GE(prompt.nRight, 0);
        EXPECT_LT(prompt.nRight, IndicatorsLeft() - 2) << "text runs to the pane's edge";
        // ...and the pane that shows it has room for all of it in its face.
        QLabel* pPane = LeftmostLabel();
        ASSERT_NE(nullptr, pPane);
        EXPECT_EQ(strPrompt, pPane->text()) << "no pane of the bar holds the prompt";
        EXPECT_LE(QFontMetrics(pPane->font()).horizontalAdvance(strPrompt) + std::max(0, pPane->indent()),
                  pPane->contentsRect().width());
    }
}

} // namespace
