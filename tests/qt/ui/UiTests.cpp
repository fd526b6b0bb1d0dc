// The UI layer: dialog units, templates turned into widgets, radio groups, message boxes, lock keys,
// lines for a screen reader.
#include "Announcer.h"
#include "DialogTemplates.h"
#include "DialogUnits.h"
#include "LockKeys.h"
#include "MessageBox.h"
#include "ModalScript.h"
#include "Resource.h"
#include "TemplateWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtCore/qtestsupport_core.h>
#include <QtWidgets/qtestsupport_widgets.h>

namespace {

// Where Tab goes from pWidget: the next widget of the focus chain that takes focus by Tab.
QWidget* NextTabStop(QWidget* pWidget)
{
    for (QWidget* p = pWidget->nextInFocusChain(); p != nullptr && p != pWidget; p = p->nextInFocusChain()) {
        if ((p->focusPolicy() & Qt::TabFocus) != 0 && p->isVisibleTo(pWidget->window()))
            return p;
    }
    return nullptr;
}

TEST(DialogUnitsTest, ConvertWithTheTemplateFontsBaseUnits)
{
    struct Case {
        int nDlu, nX, nY;
    };
    const Case cases[] = {{0, 0, 0},       {1, 2, 2},       {2, 3, 3},       {18, 27, 29},
                          {21, 32, 34},    {81, 122, 132},  {178, 267, 289}, {207, 311, 336},
                          {221, 332, 359}, {241, 362, 392}, {320, 480, 520}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDlu);
        EXPECT_EQ(c.nX, DluToPixelX(c.nDlu));
        EXPECT_EQ(c.nY, DluToPixelY(c.nDlu));
    }
}

TEST(TemplateWidgetsTest, BoardFormBecomesThreeButtonsOn480x392Pixels)
{
    const CDialogTemplate* pForm = FindDialogTemplate(IDD_BOARD_FORM);
    ASSERT_NE(nullptr, pForm);
    QWidget form;
    CTemplateWidgets widgets;
    widgets.Create(&form, *pForm);
    EXPECT_EQ(QSize(480, 392), widgets.GetTemplateSizePx());

    struct Case {
        int nId;
        const char* pszText;
        QRect rc;
    };
    const Case cases[] = {
        {IDC_COMPUTER_START, "Computer start", QRect(332, 289, 122, 29)},
        {IDC_GIVE_UP, "Give up!", QRect(332, 336, 122, 29)},
        {IDC_REMOVE, "Remove", QRect(32, 289, 122, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        auto* pButton = qobject_cast<QPushButton*>(widgets.GetButton(c.nId));
        ASSERT_NE(nullptr, pButton);
        EXPECT_EQ(QString::fromLatin1(c.pszText), pButton->text());
        EXPECT_EQ(c.rc, pButton->geometry());
        EXPECT_EQ(&form, pButton->parentWidget());
        EXPECT_EQ(Qt::StrongFocus, pButton->focusPolicy());
        EXPECT_FALSE(pButton->isDefault());
    }
    // Tab order is template order: Computer start, Give up!, Remove.
    EXPECT_EQ(widgets.GetButton(IDC_GIVE_UP), NextTabStop(widgets.GetButton(IDC_COMPUTER_START)));
    EXPECT_EQ(widgets.GetButton(IDC_REMOVE), NextTabStop(widgets.GetButton(IDC_GIVE_UP)));
    EXPECT_EQ(widgets.GetButton(IDC_COMPUTER_START), NextTabStop(widgets.GetButton(IDC_REMOVE)));
    EXPECT_EQ(widgets.GetButton(IDC_COMPUTER_START), widgets.GetFirstTabStop());
    EXPECT_EQ(nullptr, widgets.GetDefaultButton());
    EXPECT_EQ(nullptr, widgets.GetDlgItem(IDOK));
}

TEST(TemplateWidgetsTest, ControlsTakeTheirKindsStylesAndTheTemplateFont)
{
    const CDialogTemplate* pResults = FindDialogTemplate(IDD_RESULTS);
    ASSERT_NE(nullptr, pResults);
    QWidget dlg;
    CTemplateWidgets widgets;
    widgets.Create(&dlg, *pResults);
    ASSERT_EQ(pResults->items.size(), widgets.GetItems().size());

    QLineEdit* pEdit = widgets.GetEdit(IDC_HUMAN_WINS);
    ASSERT_NE(nullptr, pEdit);
    EXPECT_TRUE(pEdit->isReadOnly());
    EXPECT_FALSE(pEdit->hasFrame());
    EXPECT_TRUE(pEdit->alignment() & Qt::AlignRight);
    EXPECT_EQ(QRect(39, 102, 60, 23), pEdit->geometry());
    EXPECT_EQ(widgets.GetButton(IDOK), widgets.GetDefaultButton());
    EXPECT_TRUE(widgets.GetDefaultButton()->isDefault());
    // The desktop's face stands in for "MS Sans Serif", no wider than the units it is laid out in.
    EXPECT_EQ(QApplication::font().family(), pEdit->font().family());
    EXPECT_LE(CTemplateWidgets::BaseUnitX(pEdit->font()), 6);
    EXPECT_GE(QFontInfo(pEdit->font()).pixelSize(), 8);

    auto* pGroup = qobject_cast<QGroupBox*>(widgets.GetItems()[3]);
    ASSERT_NE(nullptr, pGroup);
    EXPECT_EQ(QStringLiteral("Computer Wins"), pGroup->title());
    EXPECT_EQ(Qt::NoFocus, pGroup->focusPolicy());

    // Tab order: OK, Cancel, Clear Results, computer box, human box.
    const int tabOrder[] = {IDOK, IDCANCEL, IDC_CLEAR_RESULTS, IDC_COMPUTER_WINS, IDC_HUMAN_WINS, IDOK};
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i)
        EXPECT_EQ(widgets.GetDlgItem(tabOrder[i + 1]), NextTabStop(widgets.GetDlgItem(tabOrder[i]))) << i;

    const CDialogTemplate* pAbout = FindDialogTemplate(IDD_HOW_TO_PLAY);
    ASSERT_NE(nullptr, pAbout);
    QWidget about;
    CTemplateWidgets aboutWidgets;
    aboutWidgets.Create(&about, *pAbout);
    auto* pIcon = qobject_cast<QLabel*>(aboutWidgets.GetItems()[0]);
    ASSERT_NE(nullptr, pIcon);
    EXPECT_EQ(QRect(21, 28, 32, 32), pIcon->geometry()); // the icon's own size
    auto* pTitle = qobject_cast<QLabel*>(aboutWidgets.GetItems()[1]);
    ASSERT_NE(nullptr, pTitle);
    EXPECT_TRUE(pTitle->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(Qt::PlainText, pTitle->textFormat());
    auto* pRules = qobject_cast<QGroupBox*>(aboutWidgets.GetItems()[4]);
    ASSERT_NE(nullptr, pRules);
    EXPECT_EQ(Qt::AlignHCenter, pRules->alignment());
}

// Two radio groups split by WS_GROUP, with a push button inside the first run.
const CDialogTemplate s_radioTemplate = {
    900,
    "Radios",
    WS_POPUP | WS_CAPTION,
    "MS Sans Serif",
    8,
    false,
    0,
    0,
    100,
    100,
    {
        {10, KIND_AUTORADIO, WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP, 0, "A0", 0, 0, 40, 10},
        {11, KIND_AUTORADIO, WS_CHILD | WS_VISIBLE, 0, "A1", 0, 10, 40, 10},
        {12, KIND_PUSHBUTTON, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, "P", 0, 20, 40, 10},
        {13, KIND_AUTORADIO, WS_CHILD | WS_VISIBLE, 0, "A2", 0, 30, 40, 10},
        {20, KIND_AUTORADIO, WS_CHILD | WS_VISIBLE | WS_GROUP, 0, "B0", 50, 0, 40, 10},
        {21, KIND_AUTORADIO, WS_CHILD | WS_VISIBLE, 0, "B1", 50, 10, 40, 10},
    }};

TEST(TemplateWidgetsTest, RadioGroupsRunToTheNextGroupStartAndCanBeCleared)
{
    QWidget dlg;
    CTemplateWidgets widgets;
    widgets.Create(&dlg, s_radioTemplate);
    EXPECT_EQ((std::vector<int>{10, 11, 13}), widgets.GetRadioGroup(10));
    EXPECT_EQ((std::vector<int>{20, 21}), widgets.GetRadioGroup(20));
    EXPECT_TRUE(widgets.GetRadioGroup(12).empty());
    EXPECT_EQ(Qt::ClickFocus, widgets.GetDlgItem(11)->focusPolicy());

    widgets.SetRadioGroupCheck(20, 1);
    struct Case {
        int nSet;
        int nRead;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {1, 1}, {-1, -1}, {3, -1}, {2, 2}, {1000, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSet);
        widgets.SetRadioGroupCheck(10, c.nSet);
        EXPECT_EQ(c.nRead, widgets.GetRadioGroupCheck(10));
        EXPECT_EQ(1, widgets.GetRadioGroupCheck(20)); // the other group is untouched
    }

    // A click checks one button and clears the others of its own group only.
    widgets.SetRadioGroupCheck(10, 0);
    widgets.GetButton(13)->click();
    EXPECT_EQ(2, widgets.GetRadioGroupCheck(10));
    EXPECT_FALSE(widgets.GetButton(10)->isChecked());
    widgets.GetButton(20)->click();
    EXPECT_EQ(0, widgets.GetRadioGroupCheck(20));
    EXPECT_EQ(2, widgets.GetRadioGroupCheck(10));
    // Clicking the checked button keeps it checked.
    widgets.GetButton(20)->click();
    EXPECT_EQ(0, widgets.GetRadioGroupCheck(20));
}

// Tab enters a radio group that has a tab stop on its checked button, or on its first when none is
// checked; the group's other buttons take the focus only by a click or an arrow key.
TEST(TemplateWidgetsTest, TabEntersARadioGroupOnItsCheckedButton)
{
    QWidget dlg;
    CTemplateWidgets widgets;
    widgets.Create(&dlg, s_radioTemplate);
    struct Case {
        int nCheck;
        int nEntry;
    };
    const Case cases[] = {{-1, 10}, {1, 11}, {2, 13}, {0, 10}, {-1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCheck);
        widgets.SetRadioGroupCheck(10, c.nCheck);
        for (const int nId : {10, 11, 13})
            EXPECT_EQ(widgets.GetDlgItem(nId)->focusPolicy(), nId == c.nEntry ? Qt::StrongFocus : Qt::ClickFocus)
                << nId;
    }
    // A click moves the entry with the check.
    widgets.GetButton(11)->click();
    EXPECT_EQ(widgets.GetDlgItem(11)->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(widgets.GetDlgItem(10)->focusPolicy(), Qt::ClickFocus);
    // A group without a tab stop is left out of Tab, checked or not.
    widgets.SetRadioGroupCheck(20, 1);
    EXPECT_EQ(widgets.GetDlgItem(20)->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(widgets.GetDlgItem(21)->focusPolicy(), Qt::ClickFocus);
}

TEST(TemplateWidgetsTest, TextsAreShownWholeEvenInAWiderFace)
{
    QWidget about;
    CTemplateWidgets widgets;
    widgets.Create(&about, *FindDialogTemplate(IDD_HOW_TO_PLAY));
    int nLabels = 0;
    for (QWidget* pWidget : widgets.GetItems()) {
        auto* pLabel = qobject_cast<QLabel*>(pWidget);
        if (pLabel == nullptr || pLabel->text().isEmpty())
            continue;
        SCOPED_TRACE(pLabel->text().toStdString());
        ++nLabels;
        EXPECT_GE(pLabel->width(), QFontMetrics(pLabel->font()).horizontalAdvance(pLabel->text()));
        EXPECT_GE(pLabel->x(), 0);
        EXPECT_LE(pLabel->geometry().right(), widgets.GetTemplateSizePx().width());
    }
    EXPECT_EQ(15, nLabels);

    // A long number widens its right-aligned box to the left instead of hiding its first digits.
    QWidget results;
    CTemplateWidgets resultWidgets;
    resultWidgets.Create(&results, *FindDialogTemplate(IDD_RESULTS));
    QLineEdit* pEdit = resultWidgets.GetEdit(IDC_COMPUTER_WINS);
    const QRect rcTemplate = pEdit->geometry();
    pEdit->setText(QStringLiteral("4294967295"));
    EXPECT_GE(pEdit->width(), QFontMetrics(pEdit->font()).horizontalAdvance(pEdit->text()) + 4);
    EXPECT_EQ(rcTemplate.right(), pEdit->geometry().right());
    pEdit->setText(QStringLiteral("12"));
    EXPECT_EQ(rcTemplate, pEdit->geometry());
}

TEST(TemplateWidgetsTest, UnknownTemplateIdHasNoTemplate)
{
    EXPECT_EQ(nullptr, FindDialogTemplate(0));
    EXPECT_EQ(nullptr, FindDialogTemplate(IDR_MAINFRAME));
    for (const int nId : {IDD_HOW_TO_PLAY, IDD_BOARD_FORM, IDD_OPTION, IDD_RESULTS}) {
        const CDialogTemplate* pTmpl = FindDialogTemplate(nId);
        ASSERT_NE(nullptr, pTmpl) << nId;
        EXPECT_EQ(nId, pTmpl->nId);
    }
}

TEST(MessageBoxTest, ShowsTheTextWithOneOkAndTheIconAsked)
{
    struct Case {
        bool bExclamation;
        QMessageBox::Icon nIcon;
    };
    for (const Case c : {Case{false, QMessageBox::NoIcon}, Case{true, QMessageBox::Warning}}) {
        SCOPED_TRACE(c.bExclamation);
        CModalScript script;
        CBoxSeen seen;
        script.Then(DismissMessageBox(script, seen));
        // Text that looks like markup must show as written.
        const QString strText = QStringLiteral("YOU LOSE!!\n<b>Computer</b> : 1");
        EXPECT_EQ(IDOK, ShowMessageBox(nullptr, strText, c.bExclamation));
        EXPECT_TRUE(script.IsDone());
        EXPECT_EQ(QStringLiteral("12Pommlet"), seen.strCaption);
        EXPECT_EQ(strText, seen.strText);
        EXPECT_EQ(c.nIcon, seen.nIcon);
        EXPECT_EQ(1, seen.nButtons);
    }
}

// What a box looked like while it was up.
struct CBoxLook {
    bool bOkIcon = true;
    bool bWrapped = false;
    QSize size;
    QRect rcBlock; // the icon (if any) and the text, as laid out
    int nInkLeft = -1;
    int nInkRight = -1; // columns of the text's pixels
};

// The program's boxes are plain: no picture on OK, and the text (with the icon before it, if any)
// as far from the left edge as from the right one, for a short, a wide and a wrapped text. A text
// on lines of its own is as wide as its longest line; a wrapped one fills the width. Every box is
// wide enough for its caption in a title bar with an icon and three buttons.
TEST(MessageBoxTest, OkHasNoPictureAndTheContentHasEvenMarginsAtEveryWidth)
{
    struct Case {
        const char* pszName;
        QString strText;
        bool bExclamation;
        bool bWrapped;
    };
    const QString strWrapped = QStringLiteral(
        "Cannot save \"/tmp/somefile.txt\".\nThe file already holds data. 12Pommlet saves an empty game only "
        "into an empty or new file; choose another name.");
    const Case cases[] = {
        {"short", QStringLiteral("Try again!"), false, false},
        {"two lines", QStringLiteral("YOU LOSE!!\nComputer : 3  You : 1"), false, false},
        {"wide", QStringLiteral("Cannot open \"/home/player/games/a rather long name.txt\"."), false, false},
        {"wrapped", strWrapped, false, true},
        {"short, icon", QStringLiteral("Try again!"), true, false},
        {"wrapped, icon", strWrapped, true, true},
    };
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int nCaptionRoom = title.horizontalAdvance(QStringLiteral("12Pommlet")) + 4 * (title.height() + 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CBoxLook look;
        CModalScript script;
        script.Then([&](QWidget* pModal) {
            auto* pBox = qobject_cast<QMessageBox*>(pModal);
            if (pBox == nullptr || !pBox->isVisible())
                return false;
            look.bOkIcon = !pBox->button(QMessageBox::Ok)->icon().isNull();
            look.size = pBox->size();
            for (QLabel* pLabel : pBox->findChildren<QLabel*>()) {
                if (pLabel->isVisible() && (pLabel->text() == c.strText || !pLabel->pixmap().isNull()))
                    look.rcBlock |= pLabel->geometry();
                if (pLabel->text() == c.strText) {
                    look.bWrapped = pLabel->wordWrap();
                    // The columns that hold a dark pixel of the text.
                    const QImage image = pBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    const QRect rc = pLabel->geometry();
                    const int nBackground = qGray(image.pixel(1, 1));
                    for (int x = 0; x < image.width(); ++x) {
                        for (int y = rc.top(); y <= rc.bottom(); ++y) {
                            if (qGray(image.pixel(x, y)) + 60 < nBackground) {
                                if (look.nInkLeft < 0)
                                    look.nInkLeft = x;
                                look.nInkRight = x;
                                break;
                            }
                        }
                    }
                }
            }
            script.PostClick(pBox->button(QMessageBox::Ok));
            return true;
        });
        EXPECT_EQ(IDOK, ShowMessageBox(nullptr, c.strText, c.bExclamation));
        EXPECT_TRUE(script.IsDone());
        EXPECT_FALSE(look.bOkIcon) << "a picture on OK";
        EXPECT_EQ(c.bWrapped, look.bWrapped);
        ASSERT_GE(look.nInkLeft, 0) << "text not found";
        const int nLeft = look.rcBlock.left();
        const int nRight = look.size.width() - 1 - look.rcBlock.right();
        EXPECT_LE(std::abs(nLeft - nRight), 1) << "left " << nLeft << ", right " << nRight;
        // Glyphs begin a pixel or two inside their box; a text on lines of its own ends there too.
        if (!c.bExclamation) {
            EXPECT_LE(look.nInkLeft - nLeft, 2) << "the text begins at " << look.nInkLeft;
        }
        if (!c.bWrapped) {
            EXPECT_LE(look.rcBlock.right() - look.nInkRight, 2) << "the text ends at " << look.nInkRight;
        }
        EXPECT_GE(look.size.width(), nCaptionRoom);
    }
}

TEST(MessageBoxTest, EscapeClosesTheBoxToo)
{
    CModalScript script;
    script.Then([&script](QWidget* pModal) {
        if (qobject_cast<QMessageBox*>(pModal) == nullptr)
            return false;
        script.PostKey(pModal, Qt::Key_Escape);
        return true;
    });
    EXPECT_EQ(IDOK, ShowMessageBox(nullptr, QStringLiteral("Error: SetTimer failed"), QStringLiteral("12Pommlet")));
    EXPECT_TRUE(script.IsDone());
}

// Runs a program with the environment given on top of ours; its standard output, trimmed.
QString RunWithEnv(const QString& strProgram, const QStringList& args, const QProcessEnvironment& extra)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.start(strProgram, args);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A private X server for one test; gone with the object.
class CXvfb {
public:
    bool Start()
    {
        const QString strXvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (strXvfb.isEmpty())
            return false;
        // The server picks a free display itself and names it on its standard output once it
        // accepts connections, so servers started together never race for one.
        m_server.start(strXvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        bool bOk = false;
        const int nDisplay = number.trimmed().toInt(&bOk);
        if (!bOk)
            return false;
        m_strDisplay = QStringLiteral(":%1").arg(nDisplay);
        return true;
    }
    ~CXvfb()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    const QString& Display() const { return m_strDisplay; }

private:
    QProcess m_server;
    QString m_strDisplay;
};

TEST(LockKeysTest, FollowsTheKeyboardOfAnXServer)
{
    const QString strXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    CXvfb server;
    if (strXdotool.isEmpty() || !server.Start())
        GTEST_SKIP() << "needs Xvfb and xdotool";
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), server.Display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    const QString strProbe = QStringLiteral(POMMLET_LOCKKEYS_PROBE);
    auto press = [&](const char* pszKey) {
        EXPECT_EQ(QString(), RunWithEnv(strXdotool, {QStringLiteral("key"), QLatin1String(pszKey)}, env));
    };
    EXPECT_EQ(QStringLiteral("0 0"), RunWithEnv(strProbe, {}, env));
    press("Caps_Lock");
    EXPECT_EQ(QStringLiteral("1 0"), RunWithEnv(strProbe, {}, env));
    press("Num_Lock");
    EXPECT_EQ(QStringLiteral("1 1"), RunWithEnv(strProbe, {}, env));
    press("Caps_Lock");
    EXPECT_EQ(QStringLiteral("0 1"), RunWithEnv(strProbe, {}, env));
}

TEST(LockKeysTest, UnknownWithoutAnXDisplay)
{
    // The tests run on the offscreen platform, which has no X display to ask.
    for (const LOCK_KEY nKey : {LOCK_CAPS, LOCK_NUM, LOCK_SCROLL})
        EXPECT_EQ(-1, GetLockKeyState(nKey)) << nKey;
}

// A line is said at once while its window is active; said while another window is (a dialog, a
// message box), it waits and comes, in order, once its own window is active again.
TEST(AnnouncerTest, SaysNowOrOnceItsWindowIsBack)
{
    QWidget window;
    window.resize(100, 100);
    auto* pOwner = new QWidget(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    CAnnouncer announcer(pOwner);
    QStringList told;
    QObject::connect(&announcer, &CAnnouncer::shown, [&told](const QString& strText) { told << strText; });
    announcer.Announce(QStringLiteral("one"));
    announcer.Announce(QString());
    EXPECT_EQ(told, QStringList{QStringLiteral("one")});

    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isActiveWindow(); }, 5000));
    QStringList said;
    for (size_t i = 0; i < CAnnouncer::KEPT + 2; ++i)
        said << QString::number(i);
    for (const QString& strText : said)
        announcer.Announce(strText);
    EXPECT_EQ(told.size(), 1);
    // Only the latest wait.
    const QStringList kept = said.mid(2);
    EXPECT_EQ(announcer.Pending(), kept);

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([&told, &kept] { return told.size() == 1 + kept.size(); }, 5000)) << told.size();
    EXPECT_EQ(told.mid(1), kept);
    EXPECT_TRUE(announcer.Pending().isEmpty());
    announcer.Announce(QStringLiteral("two"));
    EXPECT_EQ(told.last(), QStringLiteral("two"));
}

} // namespace
