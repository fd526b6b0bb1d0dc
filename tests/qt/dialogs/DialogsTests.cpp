// The Option, Results and How-to-play dialogs driven as a user would, on the offscreen platform.
#include "HowToPlayDlg.h"
#include "ModalScript.h"
#include "OptionDlg.h"
#include "ResultsDlg.h"
#include "Resource.h"

#include "DialogTemplates.h"
#include "DialogUnits.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Queues steps on a CModalScript before DoModal, because DoModal does not return until the dialog
// closes; the steps then act on the open dialog from inside its modal loop. A step returns false
// while the dialog or state it needs is not there yet, and true once it has done its part. Clicks
// and keys are posted, to be handled after the step has returned. The last step has to close the
// dialog, or DoModal would not return. The test then compares DoModal's result, IsDone and what
// the dialog object holds. Tests of captions, sizes, labels and accessible names read dialogs that
// are constructed but not opened.
const QString RANGE_MESSAGE = QStringLiteral("Please enter an integer between 0 and 5000.");

// The placeholder keeps a missing control, or one that is no line edit, apart from an empty box:
// the comparison then fails with a readable text instead of a null dereference.
QString BoxText(const CDialog& dlg, int nId)
{
    auto* pEdit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(nId));
    return pEdit != nullptr ? pEdit->text() : QStringLiteral("<no box>");
}

// A step that runs pfnCheck on the open dialog of type T, then presses the button nId.
template <class T>
CModalScript::Step InDialog(CModalScript& script, std::function<void(T&)> pfnCheck, int nPress)
{
    // The step runs later, within DoModal, so script is held by reference and must outlive that
    // call; pfnCheck and nPress are copied and may be temporaries.
    return [&script, pfnCheck, nPress](QWidget* pModal) {
        auto* pDlg = qobject_cast<T*>(pModal);
        // A different modal widget, such as a message box still open, and no widget at all both
        // give null here; that counts as not ready, not as a failure.
        if (pDlg == nullptr)
            return false;
        // A nullptr passed for pfnCheck becomes an empty std::function, which would throw if
        // called.
        if (pfnCheck)
            pfnCheck(*pDlg);
        // The check has run by now, so it saw the state left by the step before, not the effect of
        // this click. With 0 the step only checks and the dialog stays open.
        if (nPress != 0)
            script.PostClick(pDlg->GetButton(nPress));
        return true;
    };
}

// Ready once the control nId of the open dialog has the focus: a refused OK moves it there only
// after the refusal message has closed.
std::function<bool(QWidget*)> FocusOn(int nId)
{
    return [nId](QWidget* pModal) {
        auto* pDlg = qobject_cast<CDialog*>(pModal);
        // The dialog's own focusWidget() is the child that last took the focus, so this also works
        // while the window is not active. Without the test for a null control, an unknown id would
        // match a dialog that has no focus child, null against null.
        return pDlg != nullptr && pDlg->GetDlgItem(nId) != nullptr && pDlg->focusWidget() == pDlg->GetDlgItem(nId);
    };
}

// ---- Option -------------------------------------------------------------------------------------

TEST(OptionDlgTest, OpensWithTheStoredLevelCheckedAndOkReturnsTheCheckedPosition)
{
    struct Case {
        int nStored;
        int nChecked; // position shown checked, -1 for none
    };
    // -1 and 3 lie just outside the levels 0..2, 1000 far outside. SetSpeed accepts them, no
    // button is checked, and OK replaces the stored value: 1000 goes in, -1 comes out.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, -1}, {3, -1}, {1000, -1}};
    // One object serves all cases, so a check mark left over from the opening before would show:
    // the case -1 comes right after 2, which had Fast checked.
    COptionDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStored);
        dlg.SetSpeed(c.nStored);
        CModalScript script;
        script.Then(InDialog<COptionDlg>(
            script,
            [&c](COptionDlg& d) {
                // The index in this array is the position that SetSpeed and GetSpeed use, so the
                // order of the ids matters.
                const int ids[] = {IDC_SPEED_SLOW, IDC_SPEED_NORMAL, IDC_SPEED_FAST};
                // With nChecked at -1 the comparison is false for each i, so the same loop also
                // covers the case of no checked button.
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(i == c.nChecked, d.GetButton(ids[i])->isChecked()) << i;
                EXPECT_EQ(d.GetButton(IDOK), d.focusWidget()); // focus starts on OK
            },
            IDOK));
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        EXPECT_EQ(c.nChecked, dlg.GetSpeed()); // OK with none checked gives -1
    }
}

TEST(OptionDlgTest, ChoosingALevelAndConfirmingReturnsIt)
{
    COptionDlg dlg;
    // Starting on Normal means the click on Fast must also uncheck another button.
    dlg.SetSpeed(1);
    CModalScript script;
    // Clicking a speed leaves the dialog open, so both steps meet the same window; the second
    // looks at the result of the click that the first one posted.
    script.Then(InDialog<COptionDlg>(script, nullptr, IDC_SPEED_FAST))
        .Then(InDialog<COptionDlg>(
            script,
            [](COptionDlg& d) {
                EXPECT_TRUE(d.GetButton(IDC_SPEED_FAST)->isChecked());
                EXPECT_FALSE(d.GetButton(IDC_SPEED_NORMAL)->isChecked());
            },
            IDOK));
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(script.IsDone());
    EXPECT_EQ(2, dlg.GetSpeed());
}

TEST(OptionDlgTest, EveryWayOfCancellingKeepsTheOldChoiceForTheNextOpening)
{
    enum HOW { HOW_CANCEL_BUTTON, HOW_ESCAPE, HOW_CLOSE_BOX };
    COptionDlg dlg;
    for (const HOW nHow : {HOW_CANCEL_BUTTON, HOW_ESCAPE, HOW_CLOSE_BOX}) {
        SCOPED_TRACE(nHow);
        // Set again for each way of cancelling, so a way that stored the 2 fails in its own round
        // and does not spoil the next.
        dlg.SetSpeed(0);
        CModalScript script;
        // Fast is clicked first so that the screen differs from the stored 0. Without that, a
        // cancel that stored the checked button would still give 0 and go unnoticed.
        script.Then(InDialog<COptionDlg>(script, nullptr, IDC_SPEED_FAST)).Then([&script, nHow](QWidget* pModal) {
            auto* pDlg = qobject_cast<COptionDlg*>(pModal);
            if (pDlg == nullptr)
                return false;
            // Shows that the click took effect before the cancel; otherwise the 0 expected
            // afterwards would prove nothing.
            EXPECT_TRUE(pDlg->GetButton(IDC_SPEED_FAST)->isChecked());
            if (nHow == HOW_CANCEL_BUTTON)
                script.PostClick(pDlg->GetButton(IDCANCEL));
            else if (nHow == HOW_ESCAPE)
                script.PostKey(pDlg, Qt::Key_Escape);
            else
                script.PostClose(pDlg);
            return true;
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        EXPECT_EQ(0, dlg.GetSpeed());

        // The next opening shows the old choice again.
        CModalScript next;
        // SetSpeed is not called before this opening, so the buttons show what the dialog object
        // itself kept.
        next.Then(InDialog<COptionDlg>(
            next,
            [](COptionDlg& d) {
                EXPECT_TRUE(d.GetButton(IDC_SPEED_SLOW)->isChecked());
                EXPECT_FALSE(d.GetButton(IDC_SPEED_FAST)->isChecked());
            },
            IDCANCEL));
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(next.IsDone());
    }
}

// An arrow key in the radio group moves to the next button and checks it, whether or not a button
// was checked when the dialog opened (a stored level outside 0..2 checks none).
TEST(OptionDlgTest, ArrowKeysMoveAndCheckWithOrWithoutACheckedButton)
{
    struct Case {
        int nStored;
        int nFrom; // the button the focus is put on
        Qt::Key nKey;
        int nTo; // the button focused and checked afterwards
    };
    // The first four cases open with no button checked, the last three on the checked one. Down
    // and Right go one position up, Up and Left one down, and no case runs past an end. For {7, 0,
    // Key_Down, 1} the focus is put on Slow, Down moves it to Normal and checks that, and OK
    // returns 1.
    const Case cases[] = {
        {7, 0, Qt::Key_Down, 1}, {7, 1, Qt::Key_Up, 0}, {-1, 1, Qt::Key_Right, 2}, {-1, 2, Qt::Key_Left, 1},
        {1, 1, Qt::Key_Down, 2}, {1, 1, Qt::Key_Up, 0}, {0, 0, Qt::Key_Right, 1},
    };
    const int ids[] = {IDC_SPEED_SLOW, IDC_SPEED_NORMAL, IDC_SPEED_FAST};
    COptionDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStored << ": " << c.nFrom << " -> " << c.nTo);
        dlg.SetSpeed(c.nStored);
        CModalScript script;
        script
            .Then([&](QWidget* pModal) {
                auto* pDlg = qobject_cast<COptionDlg*>(pModal);
                if (pDlg == nullptr)
                    return false;
                // QApplication::focusWidget() is null while no window of the application is
                // active, so the dialog is activated before the focus is placed.
                pDlg->activateWindow();
                pDlg->GetButton(ids[c.nFrom])->setFocus(Qt::TabFocusReason);
                return true;
            })
            .Then(WhenReady(
                [&](QWidget* pModal) {
                    auto* pDlg = qobject_cast<COptionDlg*>(pModal);
                    // Activation may take effect later than the call, so the key waits in a step
                    // of its own until the focus has arrived. A key sent earlier could start from
                    // another button.
                    return pDlg != nullptr && QApplication::focusWidget() == pDlg->GetButton(ids[c.nFrom]);
                },
                [&](QWidget* pModal) {
                    // The ready test has just matched the type, which is why the result of this
                    // cast is used without a null check.
                    script.PostKey(qobject_cast<COptionDlg*>(pModal)->GetButton(ids[c.nFrom]), c.nKey);
                    return true;
                }))
            .Then(InDialog<COptionDlg>(
                script,
                [&](COptionDlg& d) {
                    EXPECT_EQ(d.GetButton(ids[c.nTo]), QApplication::focusWidget());
                    for (int i = 0; i < 3; ++i)
                        EXPECT_EQ(i == c.nTo, d.GetButton(ids[i])->isChecked()) << i;
                },
                IDOK));
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        // The position reached by the key is returned even where the stored level was 7 or -1.
        EXPECT_EQ(c.nTo, dlg.GetSpeed());
    }
}

// Tab enters the speeds on the checked one, or on Slow when the stored level checks none, and leaves
// the group with the next Tab; Shift+Tab from OK comes back to the same button.
TEST(OptionDlgTest, TabEntersTheSpeedsOnTheCheckedOneOrOnSlow)
{
    struct Case {
        int nStored;
        int nEntry; // IDC_SPEED_...
    };
    const Case cases[] = {
        {0, IDC_SPEED_SLOW}, {1, IDC_SPEED_NORMAL}, {2, IDC_SPEED_FAST}, {-1, IDC_SPEED_SLOW}, {7, IDC_SPEED_SLOW}};
    COptionDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nStored);
        dlg.SetSpeed(c.nStored);
        CModalScript script;
        // Unlike FocusOn, this asks QApplication for the focus, because the keys are sent to that
        // widget: the dialog has to be active, not merely remember a focus child.
        const auto focusOn = [](int nId) {
            return [nId](QWidget* pModal) {
                auto* pDlg = qobject_cast<COptionDlg*>(pModal);
                return pDlg != nullptr && QApplication::focusWidget() == pDlg->GetDlgItem(nId);
            };
        };
        const auto key = [&script](Qt::Key nKey) {
            return [&script, nKey](QWidget* pModal) {
                // The focus widget is looked up when the posted call runs, not when the step is
                // built, so the key goes to whatever holds the focus at that moment.
                script.Post([nKey] {
                    // Qt reports Shift+Tab as Key_Backtab together with the Shift modifier, so the
                    // simulated key carries both.
                    QTest::keyClick(QApplication::focusWidget(), nKey,
                                    nKey == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                });
                return pModal != nullptr;
            };
        };
        // With 1 stored the focus goes from OK to Cancel, to Normal, to OK, and by Shift+Tab back
        // to Normal. Each key waits until the one before has moved the focus. That one Tab leads
        // from Normal to OK, and not to Fast, shows that the three speeds form a single tab stop.
        script
            .Then([](QWidget* pModal) {
                pModal->activateWindow();
                return true;
            })
            .Then(WhenReady(focusOn(IDOK), key(Qt::Key_Tab)))
            .Then(WhenReady(focusOn(IDCANCEL), key(Qt::Key_Tab)))
            .Then(WhenReady(focusOn(c.nEntry), key(Qt::Key_Tab)))
            .Then(WhenReady(focusOn(IDOK), key(Qt::Key_Backtab)))
            .Then(WhenReady(focusOn(c.nEntry), [&script](QWidget* pModal) {
                script.PostClick(qobject_cast<COptionDlg*>(pModal)->GetButton(IDCANCEL));
                return true;
            }));
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
    }
}

TEST(OptionDlgTest, EnterConfirms)
{
    COptionDlg dlg;
    dlg.SetSpeed(2);
    CModalScript script;
    script.Then([&script](QWidget* pModal) {
        if (qobject_cast<COptionDlg*>(pModal) == nullptr)
            return false;
        // The key goes to the dialog and not to the OK button, so it is the dialog that has to
        // turn Return into OK.
        script.PostKey(pModal, Qt::Key_Return);
        return true;
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(script.IsDone());
    EXPECT_EQ(2, dlg.GetSpeed());
}

// ---- Results ------------------------------------------------------------------------------------

TEST(ResultsDlgTest, ShowsBothTalliesAsUnsignedDecimalInReadOnlyBoxes)
{
    struct Case {
        uint32_t nComputer, nHuman;
        const char *pszComputer, *pszHuman;
    };
    // The last case needs unsigned formatting: read as signed, 4294967295 would show as -1 and
    // 2147483648 as a negative number. Tallies above 5000 are displayed as they are, since the
    // range matters only when OK is pressed.
    const Case cases[] = {{0, 0, "0", "0"},
                          {12, 3456, "12", "3456"},
                          {5000, 1234567, "5000", "1234567"},
                          {4294967295u, 2147483648u, "4294967295", "2147483648"}};
    CResultsDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszComputer);
        dlg.SetResults(c.nComputer, c.nHuman);
        CModalScript script;
        script.Then(InDialog<CResultsDlg>(
            script,
            [&c](CResultsDlg& d) {
                EXPECT_EQ(QLatin1String(c.pszComputer), BoxText(d, IDC_COMPUTER_WINS));
                EXPECT_EQ(QLatin1String(c.pszHuman), BoxText(d, IDC_HUMAN_WINS));
                EXPECT_TRUE(qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_HUMAN_WINS))->isReadOnly());
                EXPECT_EQ(d.GetButton(IDOK), d.focusWidget());
            },
            IDCANCEL));
        // Closed with Cancel because OK would refuse 1234567 and the last case for being above
        // 5000.
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        // No case holds a 1, so a GetResults that left its arguments untouched would be noticed,
        // also where 0 is expected.
        uint32_t nComputer = 1, nHuman = 1;
        dlg.GetResults(nComputer, nHuman);
        EXPECT_EQ(c.nComputer, nComputer);
        EXPECT_EQ(c.nHuman, nHuman);
    }
}

TEST(ResultsDlgTest, OkKeepsValuesThatAreInRange)
{
    CResultsDlg dlg;
    // Both ends of the accepted range, one in each box: 5000 and 0 themselves are allowed.
    dlg.SetResults(5000, 0);
    CModalScript script;
    script.Then(InDialog<CResultsDlg>(script, nullptr, IDOK));
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_TRUE(script.IsDone());
    uint32_t nComputer = 1, nHuman = 1;
    dlg.GetResults(nComputer, nHuman);
    EXPECT_EQ(5000u, nComputer);
    EXPECT_EQ(0u, nHuman);
    // A tally of 0 confirmed with OK is not a clear; the button has to be pressed for that.
    EXPECT_FALSE(dlg.WasCleared());
}

// OK is refused with the range message, the human box first, until "Clear Results" is pressed.
TEST(ResultsDlgTest, TallyAbove5000IsRefusedUntilCleared)
{
    struct Case {
        uint32_t nComputer, nHuman;
        int nOffending;
    };
    // 5001 is the first value refused. Each case names the box that must have the focus after the
    // refusal.
    const Case cases[] = {
        {5001, 0, IDC_COMPUTER_WINS},
        {0, 5001, IDC_HUMAN_WINS},
        {6000, 7000, IDC_HUMAN_WINS},         // both: the human box is tested first
        {4294967295u, 12, IDC_COMPUTER_WINS}, // -1 as stored
    };
    CResultsDlg dlg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nComputer);
        dlg.SetResults(c.nComputer, c.nHuman);
        CModalScript script;
        CBoxSeen seen;
        // Runs after both refusals. It holds seen by reference, so it reads the count that
        // DismissMessageBox has updated by then.
        auto checkRefused = [&c, &seen](CResultsDlg& d) {
            EXPECT_EQ(1, seen.nCount); // one message per OK, even with two bad values
            EXPECT_TRUE(d.isVisible());
            auto* pEdit = qobject_cast<QLineEdit*>(d.GetDlgItem(c.nOffending));
            EXPECT_EQ(pEdit, d.focusWidget());
            EXPECT_EQ(pEdit->text(), pEdit->selectedText()); // the whole text selected
            EXPECT_FALSE(pEdit->text().isEmpty());
            // The next refusal is counted from 0 again; without this the second check would find
            // 2.
            seen.nCount = 0;
        };
        // The order is OK, message, OK, message, Clear, OK. The second OK shows that a refusal
        // changes nothing by itself: for 6000 and 7000 the human box is reported both times. Only
        // after Clear has put 0 in both boxes does OK close the dialog.
        script.Then(InDialog<CResultsDlg>(script, nullptr, IDOK))
            .Then(DismissMessageBox(script, seen))
            .Then(WhenReady(FocusOn(c.nOffending), InDialog<CResultsDlg>(script, checkRefused, IDOK))) // refused again
            .Then(DismissMessageBox(script, seen))
            .Then(WhenReady(FocusOn(c.nOffending), InDialog<CResultsDlg>(script, checkRefused, IDC_CLEAR_RESULTS)))
            .Then(InDialog<CResultsDlg>(
                script,
                [](CResultsDlg& d) {
                    EXPECT_EQ(QStringLiteral("0"), BoxText(d, IDC_COMPUTER_WINS));
                    EXPECT_EQ(QStringLiteral("0"), BoxText(d, IDC_HUMAN_WINS));
                },
                IDOK));
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        // checkRefused resets only nCount, so the text, caption, icon and number of buttons can
        // still be read after the dialog has closed.
        EXPECT_EQ(RANGE_MESSAGE, seen.strText);
        EXPECT_EQ(QStringLiteral("12Pommlet"), seen.strCaption);
        EXPECT_EQ(QMessageBox::Warning, seen.nIcon);
        EXPECT_EQ(1, seen.nButtons);
        uint32_t nComputer = 1, nHuman = 1;
        dlg.GetResults(nComputer, nHuman);
        EXPECT_EQ(0u, nComputer);
        EXPECT_EQ(0u, nHuman);
        // The clear counts because OK confirmed it; the same press followed by Cancel leaves
        // WasCleared false.
        EXPECT_TRUE(dlg.WasCleared());
    }
}

// Clearing changes both boxes while the focus stays on the button: a screen reader is told their new values.
TEST(ResultsDlgTest, ClearResultsTellsTheNewValues)
{
    CResultsDlg dlg;
    dlg.SetResults(17, 4);
    // Connected before the dialog opens, so an announcement made during opening would be counted
    // too.
    QSignalSpy told(&dlg.GetAnnouncer(), &CAnnouncer::shown);
    CModalScript script;
    script
        .Then([](QWidget* pModal) {
            // The next step waits for the window to be active, so that opening and activation are
            // over when it expects a count of 0.
            pModal->activateWindow();
            return true;
        })
        .Then(WhenReady([](QWidget* pModal) { return pModal->isActiveWindow(); },
                        InDialog<CResultsDlg>(
                            script,
                            [&told](CResultsDlg& d) {
                                EXPECT_EQ(d.GetResultsText(), QStringLiteral("Computer Wins 17, Human Wins 4."));
                                EXPECT_EQ(told.count(), 0); // opening says nothing of its own
                            },
                            IDC_CLEAR_RESULTS)))
        .Then(InDialog<CResultsDlg>(
            script,
            [&told](CResultsDlg& d) {
                EXPECT_EQ(QStringLiteral("0"), BoxText(d, IDC_COMPUTER_WINS));
                // One announcement covers both boxes. ASSERT leaves only this lambda when it
                // fails: told[0] is then not read from an empty list, and InDialog still posts the
                // Cancel that ends DoModal.
                ASSERT_EQ(told.count(), 1);
                EXPECT_EQ(told[0][0].toString(), QStringLiteral("Computer Wins 0, Human Wins 0."));
            },
            IDCANCEL));
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(script.IsDone());
}

TEST(ResultsDlgTest, CancelAfterARefusalOrAClearKeepsTheTallies)
{
    struct Case {
        int nFirstPress; // IDOK: refused; IDC_CLEAR_RESULTS: cleared
    };
    for (const Case c : {Case{IDOK}, Case{IDC_CLEAR_RESULTS}}) {
        SCOPED_TRACE(c.nFirstPress);
        CResultsDlg dlg;
        // 5001 serves both cases: it makes OK refuse, and it differs from the 0 that Clear puts in
        // the box, so a tally lost on Cancel would show.
        dlg.SetResults(5001, 42);
        CModalScript script;
        CBoxSeen seen;
        script.Then(InDialog<CResultsDlg>(script, nullptr, c.nFirstPress));
        // Only the refused OK opens a message box. After Clear this step would wait for one that
        // does not come.
        if (c.nFirstPress == IDOK)
            script.Then(DismissMessageBox(script, seen));
        script.Then(InDialog<CResultsDlg>(script, nullptr, IDCANCEL));
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        uint32_t nComputer = 1, nHuman = 1;
        dlg.GetResults(nComputer, nHuman);
        EXPECT_EQ(5001u, nComputer);
        EXPECT_EQ(42u, nHuman);
        EXPECT_FALSE(dlg.WasCleared());
    }
}

TEST(ResultsDlgTest, TextThatIsNoUnsignedNumberIsRefused)
{
    // The boxes are read-only, so only a program could put such text there; it still fails safely.
    for (const char* pszText : {"12x", "-1", "", "4294967296"}) {
        // Each text fails in its own way: a trailing letter, a sign, no digits, and 4294967296,
        // which is one more than a uint32_t can hold.
        SCOPED_TRACE(pszText);
        CResultsDlg dlg;
        dlg.SetResults(3, 4);
        CModalScript script;
        CBoxSeen seen;
        script
            .Then(InDialog<CResultsDlg>(
                script,
                [pszText](CResultsDlg& d) {
                    // Read-only stops a user's typing but not setText, so the text reaches the box
                    // and OK has to deal with it.
                    qobject_cast<QLineEdit*>(d.GetDlgItem(IDC_COMPUTER_WINS))->setText(QLatin1String(pszText));
                },
                IDOK))
            .Then(DismissMessageBox(script, seen))
            .Then(WhenReady(FocusOn(IDC_COMPUTER_WINS), InDialog<CResultsDlg>(
                                                            script,
                                                            [](CResultsDlg& d) {
                                                                auto* pEdit = qobject_cast<QLineEdit*>(
                                                                    d.GetDlgItem(IDC_COMPUTER_WINS));
                                                                // This holds for the empty text too, where both
                                                                // sides are empty, so no test for a non-empty box is
                                                                // made here.
                                                                EXPECT_EQ(pEdit->text(), pEdit->selectedText());
                                                            },
                                                            IDCANCEL)));
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
        // Not the range message: the text is refused before there is a number to compare with
        // 5000. Typed as "-1" it ends here, while a stored 4294967295 is a valid number and gets
        // the range message.
        EXPECT_EQ(QStringLiteral("Please enter an unsigned integer."), seen.strText);
        uint32_t nComputer = 0, nHuman = 0;
        dlg.GetResults(nComputer, nHuman);
        // The 3 from SetResults survives, so a refused text does not reach the stored tally.
        EXPECT_EQ(3u, nComputer);
    }
}

// ---- How to play --------------------------------------------------------------------------------

TEST(HowToPlayDlgTest, ShowsTheTitleTheRulesAndOurOwnLines)
{
    // The order counts: the two lists are compared whole, and findChildren gives the labels in the
    // order of the children, so a line that moved fails as well as one that changed.
    const char* const texts[] = {
        "12 Pommlet Puzzle Ver. 1.0",
        "Copyright (C) 2026 Vessamor",
        "There are three stacks of \"Pommlet\":  3, 4, and 5.",
        "You can go first, or let the computer start the game.",
        "Take turns removing \"Pommlet\"s from the stack.",
        "Left click to select, and right click to remove.",
        "Remove any number, but from the only one stack.",
        "The one who takes the last \"Pommlet\" loses.",
        "Enjoy!",
        "\"Pommlet\" is a creature who lives deep down",
        "in the Silicon Valley.  Please visit the following link",
        "https://vessamor.example/12pommlet",
        "for more details.",
        "Tell me what you think",
        "feedback@vessamor.example",
    };
    CHowToPlayDlg dlg;
    EXPECT_EQ(QStringLiteral("About 12Pommlet"), dlg.windowTitle());
    // The template gives 235 by 281 in dialog units, which are converted separately for width and
    // height.
    EXPECT_EQ(QSize(DluToPixelX(235), DluToPixelY(281)), dlg.size());
    QStringList shown;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        // A label without text would otherwise add an empty entry and shift the comparison.
        if (!pLabel->text().isEmpty())
            shown << pLabel->text();
    }
    QStringList expected;
    for (const char* pszText : texts)
        expected << QString::fromLatin1(pszText);
    EXPECT_EQ(expected, shown);
    const QList<QGroupBox*> boxes = dlg.findChildren<QGroupBox*>();
    // ASSERT rather than EXPECT, since boxes[0] below needs an entry to exist.
    ASSERT_EQ(1, boxes.size());
    EXPECT_EQ(QStringLiteral("How to play the game."), boxes[0]->title());
}

TEST(HowToPlayDlgTest, OkEscapeAndTheCloseBoxAllCloseIt)
{
    enum HOW { HOW_OK, HOW_ESCAPE, HOW_CLOSE_BOX };
    for (const HOW nHow : {HOW_OK, HOW_ESCAPE, HOW_CLOSE_BOX}) {
        SCOPED_TRACE(nHow);
        CHowToPlayDlg dlg;
        CModalScript script;
        script.Then([&script, nHow](QWidget* pModal) {
            auto* pDlg = qobject_cast<CHowToPlayDlg*>(pModal);
            if (pDlg == nullptr)
                return false;
            EXPECT_EQ(pDlg->GetButton(IDOK), pDlg->focusWidget());
            if (nHow == HOW_OK)
                script.PostClick(pDlg->GetButton(IDOK));
            else if (nHow == HOW_ESCAPE)
                script.PostKey(pDlg, Qt::Key_Escape);
            else
                script.PostClose(pDlg);
            return true;
        });
        // Only the click on OK gives IDOK; Escape and the close box both end as IDCANCEL.
        EXPECT_EQ(nHow == HOW_OK ? IDOK : IDCANCEL, dlg.DoModal());
        EXPECT_TRUE(script.IsDone());
    }
}

// ---- Framework ----------------------------------------------------------------------------------

TEST(DialogFrameworkTest, CaptionsAndSizesComeFromTheTemplates)
{
    COptionDlg option;
    CResultsDlg results;
    EXPECT_EQ(QStringLiteral("Option"), option.windowTitle());
    EXPECT_EQ(QStringLiteral("Results"), results.windowTitle());
    // Written in pixels, not through DluToPixelX and DluToPixelY, so a change in the unit
    // conversion itself is noticed here.
    EXPECT_EQ(QSize(243, 140), option.size());
    EXPECT_EQ(QSize(243, 164), results.size());
    EXPECT_EQ(-1, CDialog(999).DoModal()); // no such template
}

TEST(DialogFrameworkTest, OpensCentredOverTheMainWindowWhileItsTimersRun)
{
    QMainWindow main;
    main.setGeometry(100, 80, 570, 480);
    main.show();
    // The dialog is compared with the window's frame geometry below, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    int nTicks = 0;
    QTimer timer;
    // nTicks is declared before the timer and so destroyed after it; no tick can reach a counter
    // that is gone.
    QObject::connect(&timer, &QTimer::timeout, [&nTicks] { ++nTicks; });
    timer.start(5);

    CResultsDlg dlg;
    CModalScript script;
    script.Then([&](QWidget* pModal) {
        // Ticks need a running event loop, which DoModal supplies here. At 5 ms each, three of
        // them take about 15 ms, and the step stays not ready until then.
        if (qobject_cast<CResultsDlg*>(pModal) == nullptr || nTicks < 3)
            return false; // the main window's timer keeps ticking behind the dialog
        const QPoint ptOffset = dlg.frameGeometry().center() - main.frameGeometry().center();
        // QRect::center() rounds to whole pixels, so sizes of different parity can put the centres
        // one pixel apart. The length adds both axes, so only one of them may be off.
        EXPECT_LE(ptOffset.manhattanLength(), 1);
        script.PostClick(dlg.GetButton(IDCANCEL));
        return true;
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(script.IsDone());
    EXPECT_GE(nTicks, 3);
}

} // namespace

// ---- Screen readers -----------------------------------------------------------------------------

TEST(DialogNamesTest, ReadersNameTheTallyBoxesByTheirGroupsAndTheSpeedsByTheirTexts)
{
    // The placeholder makes a widget without an accessible interface fail as a wrong name instead
    // of crashing.
    const auto name = [](QWidget* pWidget) {
        QAccessibleInterface* pIface = QAccessible::queryAccessibleInterface(pWidget);
        return pIface != nullptr ? pIface->text(QAccessible::Name) : QStringLiteral("<no interface>");
    };
    CResultsDlg results;
    EXPECT_EQ(name(results.GetDlgItem(IDC_COMPUTER_WINS)), QStringLiteral("Computer Wins"));
    EXPECT_EQ(name(results.GetDlgItem(IDC_HUMAN_WINS)), QStringLiteral("Human Wins"));
    EXPECT_EQ(name(results.GetDlgItem(IDC_CLEAR_RESULTS)), QStringLiteral("Clear Results"));
    COptionDlg option;
    EXPECT_EQ(name(option.GetDlgItem(IDC_SPEED_SLOW)), QStringLiteral("Slow"));
    EXPECT_EQ(name(option.GetDlgItem(IDC_SPEED_NORMAL)), QStringLiteral("Normal"));
    EXPECT_EQ(name(option.GetDlgItem(IDC_SPEED_FAST)), QStringLiteral("Fast"));
}

// Qt reads a checkable button without its own exclusivity as a check box; the speeds are radio buttons of
// the group "Speed", checked as stored, and pressed by a reader's action.
TEST(DialogNamesTest, SpeedsAreRadioButtonsOfTheGroupSpeed)
{
    COptionDlg option;
    CTemplateWidgets& widgets = option.GetTemplateWidgets();
    // The dialog is not opened, so the check is set on its widgets directly. The group is
    // addressed by its first button and positions count from 0, so 1 is Normal.
    widgets.SetRadioGroupCheck(IDC_SPEED_SLOW, 1);
    const int ids[] = {IDC_SPEED_SLOW, IDC_SPEED_NORMAL, IDC_SPEED_FAST};
    for (const int nId : ids) {
        SCOPED_TRACE(nId);
        QAccessibleInterface* pIface = QAccessible::queryAccessibleInterface(option.GetDlgItem(nId));
        ASSERT_NE(pIface, nullptr);
        EXPECT_EQ(pIface->role(), QAccessible::RadioButton);
        EXPECT_TRUE(pIface->state().checkable);
        EXPECT_EQ(pIface->state().checked, nId == IDC_SPEED_NORMAL);
        // Each entry pairs an interface with its relation; first is the object that labels the
        // button, here the group box.
        const auto labels = pIface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("Speed"));
        EXPECT_EQ(labels[0].first->role(), QAccessible::Grouping);
    }
    QAccessibleInterface* pFast = QAccessible::queryAccessibleInterface(option.GetDlgItem(IDC_SPEED_FAST));
    ASSERT_NE(pFast->actionInterface(), nullptr);
    EXPECT_TRUE(pFast->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The action works on the widget itself and needs no event loop, so its effect can be read on
    // the next line.
    pFast->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The action must also move the group's check: it was at 1 and is now 2, the position of Fast.
    EXPECT_EQ(widgets.GetRadioGroupCheck(IDC_SPEED_SLOW), 2);
    EXPECT_TRUE(pFast->state().checked);
}
