// Ctrl+N, Ctrl+O and Ctrl+S with temporary files: what is created, what is never touched, what the user is told.
#include "AppFixture.h"

#include "SingleDocTemplate.h"

#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

// Counts the events of one type that reach a widget while it lives.
class CEventCounter : public QObject {
public:
    // The filter is bound to the lifetime of this object: QObject drops it on destruction. The
    // count is written through a reference, so the caller's int must be declared before the
    // counter and outlive it.
    CEventCounter(QObject* pWatched, QEvent::Type nType, int& nCount) : m_nType(nType), m_nCount(nCount)
    {
        pWatched->installEventFilter(this);
    }

protected:
    // Returning false lets the event travel on to the watched widget, so counting does not alter
    // what it does. Returning true would swallow the event.
    bool eventFilter(QObject* /*pWatched*/, QEvent* pEvent) override
    {
        if (pEvent->type() == m_nType)
            ++m_nCount;
        return false;
    }

private:
    QEvent::Type m_nType;
    int& m_nCount;
};

// Expected both as the main window's caption and as the caption of message boxes. Opening or
// saving a file must not add the document's name to it.
const QString TITLE = QStringLiteral("12Pommlet");

// Bytes a user's file might hold, a zero byte and a line end among them.
const QByteArray USER_DATA("user's own notes\n\0\xff keep me", 27);

TEST_F(AppTest, NewDocumentIsUntitledNeverModifiedAndHasTheDocumentStringFields)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Doc().GetTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), TITLE);

    const CSingleDocTemplate& docTemplate = *App().GetDocTemplate();
    EXPECT_EQ(docTemplate.GetResourceId(), IDR_MAINFRAME);
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::windowTitle), TITLE);
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::docName), QString());
    // Eight characters, one fewer than the nine of the window title, so TITLE cannot stand in for
    // this string.
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::fileNewName), QStringLiteral("12Pommle"));
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterName), QString());
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::filterExt), QString());
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::regFileTypeId), QStringLiteral("12Pommlet.Document"));
    EXPECT_EQ(docTemplate.GetDocString(CSingleDocTemplate::regFileTypeName), QStringLiteral("12Pommlet Document"));
    // Both filter fields above are empty, yet the template still has to hand the dialogs one entry
    // that shows all files.
    EXPECT_EQ(docTemplate.GetFilters(), QStringList{QStringLiteral("All Files (*.*)")});
}

// Each round is a complete run from Start() to Exit() in a folder of its own. The three names
// cover a plain name, one with a blank and one with a typed extension; each must reach the disk
// letter for letter.
TEST_F(AppTest, SaveOnANewDocumentProposesUntitledAndCreatesAnEmptyFileWithoutExtension)
{
    struct Case {
        const char* pszTyped;
    };
    for (const Case& c : {Case{"Untitled"}, Case{"my game"}, Case{"board.txt"}}) {
        SCOPED_TRACE(c.pszTyped);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        CMessageBoxCloser& boxes = Boxes();
        ASSERT_TRUE(Start());
        // The fixture lives through all rounds, so prompts of the round before must go, or the
        // count of one below would fail from the second round on.
        m_prompts.clear();
        const QString strPath = folder.filePath(QLatin1String(c.pszTyped));
        // The answer has to be in place before the command, because the file name is asked for
        // while Command() runs.
        Answer(strPath);
        Command(ID_FILE_SAVE);

        ASSERT_EQ(m_prompts.size(), 1u);
        EXPECT_EQ(m_prompts[0].strProposed, QStringLiteral("Untitled"));
        EXPECT_FALSE(m_prompts[0].bOpen);
        // Exactly the typed name, of zero length.
        EXPECT_EQ(Entries(folder.path()), QStringList{QLatin1String(c.pszTyped)});
        // QFileInfo::size() also gives 0 for a missing file, so the size check means something
        // only once isFile() has shown that the file exists.
        EXPECT_TRUE(QFileInfo(strPath).isFile());
        EXPECT_EQ(QFileInfo(strPath).size(), 0);
        EXPECT_EQ(Doc().GetPathName(), strPath);
        EXPECT_EQ(Doc().GetTitle(), QLatin1String(c.pszTyped));
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Frame().windowTitle(), TITLE);
        EXPECT_EQ(RecentFiles().front(), strPath);
        EXPECT_TRUE(boxes.Texts().empty());
        Exit();
        // Asked after Exit(), unlike RecentFiles() above: the path must still be on record when
        // the run is over.
        EXPECT_EQ(RecentEntry(1), strPath);
    }
}

// One answer serves three saves. The first save asks and creates the file; the next two find a
// path already set and a file that is still empty, so they go through silently. A file that has
// gained data is a different case, tested further down.
TEST_F(AppTest, SecondSaveGoesToTheSameFileWithoutADialog)
{
    ASSERT_TRUE(Start());
    Answer(Path(QStringLiteral("Untitled")));
    Command(ID_FILE_SAVE);
    Command(ID_FILE_SAVE);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Untitled")});
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("Untitled"))).size(), 0);
    EXPECT_EQ(Doc().GetPathName(), Path(QStringLiteral("Untitled")));
}

// The case the plain framework gets wrong: the opened file would be emptied by the save.
TEST_F(AppTest, SaveAfterOpenNeverTouchesTheOpenedFile)
{
    struct Case {
        const char* pszName;
        std::optional<QString> answer; // relative to the folder; nullopt cancels
        const char* pszCreated;        // the file the save created, if any
        bool bRefused;                 // a message says the file holds data
    };
    // The three ways out of the second prompt: cancelling is silent and keeps the path, choosing
    // notes.txt again is refused with a message because it holds the 27 bytes of USER_DATA, and a
    // fresh name creates an empty file and becomes the document's path.
    const Case cases[] = {
        {"cancelled", std::nullopt, nullptr, false},
        {"same file chosen again", QStringLiteral("notes.txt"), nullptr, true},
        {"new name", QStringLiteral("Untitled"), "Untitled", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString strOpened = folder.filePath(QStringLiteral("notes.txt"));
        ASSERT_TRUE(WriteFile(strOpened, USER_DATA));
        // Comparing contents cannot reveal a write that puts the same bytes back; a changed
        // modification time can.
        const QDateTime tBefore = QFileInfo(strOpened).lastModified();
        CMessageBoxCloser& boxes = Boxes();
        ASSERT_TRUE(Start());
        m_prompts.clear();

        Answer(strOpened);
        Command(ID_FILE_OPEN);
        // The save below is only a test of the opened file's protection if the open really gave
        // the document this path.
        ASSERT_EQ(Doc().GetPathName(), strOpened);
        if (c.answer)
            Answer(folder.filePath(*c.answer));
        else
            Answer(std::nullopt);
        Command(ID_FILE_SAVE);

        // The save asked for another name, in the opened file's folder.
        ASSERT_EQ(m_prompts.size(), 2u);
        // Entry 0 belongs to the open and entry 1 to the save.
        EXPECT_FALSE(m_prompts[1].bOpen);
        // A full path here, whereas a new document proposes the bare name: the folder of the
        // opened file is carried over, its name is not.
        EXPECT_EQ(m_prompts[1].strProposed, folder.filePath(QStringLiteral("Untitled")));
        EXPECT_EQ(ReadFile(strOpened), USER_DATA);
        EXPECT_EQ(QFileInfo(strOpened).lastModified(), tBefore);
        QStringList expected{QStringLiteral("notes.txt")};
        if (c.pszCreated) {
            expected << QLatin1String(c.pszCreated);
            EXPECT_EQ(QFileInfo(folder.filePath(QLatin1String(c.pszCreated))).size(), 0);
            EXPECT_EQ(Doc().GetPathName(), folder.filePath(QLatin1String(c.pszCreated)));
        } else {
            // Neither a cancel nor a refusal may detach the document from the file it was opened
            // with.
            EXPECT_EQ(Doc().GetPathName(), strOpened);
        }
        // Entries() is compared in sorted order. The sort is case-sensitive, so notes.txt followed
        // by Untitled becomes Untitled, notes.txt, as 'U' comes before 'n'.
        expected.sort();
        EXPECT_EQ(Entries(folder.path()), expected);
        if (c.bRefused) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("already holds data")))
                << boxes.Texts()[0].toStdString();
            EXPECT_TRUE(boxes.Texts()[0].contains(strOpened));
            EXPECT_EQ(boxes.Captions()[0], TITLE);
        } else {
            EXPECT_TRUE(boxes.Texts().empty());
        }
        EXPECT_EQ(Frame().windowTitle(), TITLE);
        Exit();
    }
}

// Two saves of the same new document. The refused one must leave it without a path, which is why
// the second save asks again and can take the empty file.
TEST_F(AppTest, SaveAsOntoAFileThatHoldsDataIsRefusedAndAnEmptyOneIsTaken)
{
    const QString strFull = Path(QStringLiteral("full"));
    const QString strEmpty = Path(QStringLiteral("empty"));
    ASSERT_TRUE(WriteFile(strFull, USER_DATA));
    ASSERT_TRUE(WriteFile(strEmpty, QByteArray()));
    CMessageBoxCloser& boxes = Boxes();
    ASSERT_TRUE(Start());

    Answer(strFull);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(strFull), USER_DATA);
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    // The list has a front entry even when no file has been accepted; that entry is then an empty
    // string.
    EXPECT_TRUE(RecentFiles().front().isEmpty());
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("Cannot save \"") + strFull));

    Answer(strEmpty);
    Command(ID_FILE_SAVE);
    // Still the one message from the refusal: taking over an existing empty file raises no second
    // one.
    EXPECT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(Doc().GetPathName(), strEmpty);
    EXPECT_EQ(QFileInfo(strEmpty).size(), 0);
}

// The counterpart of the silent second save: the path is set, but the file is no longer empty, so
// the save has to ask again instead of writing. The cancelled prompt then leaves the other
// program's bytes in place.
TEST_F(AppTest, SaveToAFileThatGainedDataMeanwhileAsksForANewName)
{
    ASSERT_TRUE(Start());
    const QString strSaved = Path(QStringLiteral("Untitled"));
    Answer(strSaved);
    Command(ID_FILE_SAVE);
    ASSERT_EQ(Doc().GetPathName(), strSaved);
    // Another program writes into the game's file.
    ASSERT_TRUE(WriteFile(strSaved, USER_DATA));
    Answer(std::nullopt);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.size(), 2u);
    EXPECT_EQ(ReadFile(strSaved), USER_DATA);
}

// A pipe would keep an open for writing or reading waiting for ever.
void MakePipe(const QString& strPath)
{
    // A failed ASSERT in a helper leaves only the helper, not the calling test, which would then
    // run on without the pipe. encodeName() turns the path into the bytes the file system expects.
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(strPath).constData(), 0600));
}

TEST_F(AppTest, SaveToAPlaceThatCannotBeWrittenTellsWhyAndChangesNothing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("a folder")));
    MakePipe(Path(QStringLiteral("a pipe")));
    struct Case {
        const char* pszPath;
        const char* pszReason;
    };
    const Case cases[] = {
        {"missing/Untitled", "The folder does not exist."},
        {"a folder", "It is a folder, not a file."},
        {"a pipe", "It is not a regular file."},
    };
    // Started once for all cases, so each round relies on the one before having left the document
    // without a path. The last checks of the loop confirm that.
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // Fetched anew in each round; the count of one below needs a record without the earlier
        // rounds' messages.
        CMessageBoxCloser& boxes = Boxes();
        // Taken just before the save, so a "missing" folder created on the way to the file would
        // show up as a difference.
        const QStringList before = Entries();
        Answer(Path(QLatin1String(c.pszPath)));
        Command(ID_FILE_SAVE);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        // The arg() call with two arguments fills both places in one pass, so a percent sign in
        // the path could not be mistaken for a place marker.
        EXPECT_EQ(
            boxes.Texts()[0],
            QStringLiteral("Cannot save \"%1\".\n%2").arg(Path(QLatin1String(c.pszPath)), QLatin1String(c.pszReason)));
        EXPECT_EQ(boxes.Captions()[0], TITLE);
        EXPECT_EQ(Entries(), before);
        // The parent listing would not show a file written inside the folder, so the folder is
        // looked into separately.
        EXPECT_TRUE(Entries(Path(QStringLiteral("a folder"))).isEmpty());
        EXPECT_TRUE(Doc().GetPathName().isEmpty());
        EXPECT_TRUE(RecentFiles().front().isEmpty());
    }
}

TEST_F(AppTest, OpenTakesTheNameReadsNothingAndNeverChangesTheCaption)
{
    const QString strFile = Path(QStringLiteral("board"));
    ASSERT_TRUE(WriteFile(strFile, USER_DATA));
    CMessageBoxCloser& boxes = Boxes();
    ASSERT_TRUE(Start());
    Answer(strFile);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].bOpen);
    // Unlike a save, an open proposes no name.
    EXPECT_TRUE(m_prompts[0].strProposed.isEmpty());
    EXPECT_EQ(Doc().GetPathName(), strFile);
    EXPECT_EQ(Doc().GetTitle(), QStringLiteral("board"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), TITLE);
    EXPECT_EQ(ReadFile(strFile), USER_DATA);
    EXPECT_TRUE(boxes.Texts().empty());

    // A new document forgets the name; the caption stays.
    Command(ID_FILE_NEW);
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_EQ(Doc().GetTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(Frame().windowTitle(), TITLE);
    // Still the one prompt of the open: a new document is made without asking for a name.
    EXPECT_EQ(m_prompts.size(), 1u);
}

TEST_F(AppTest, OpenOfAPathThatCannotBeReadTellsWhyAndLeavesDocumentAndGameAlone)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("a folder")));
    MakePipe(Path(QStringLiteral("a pipe")));
    // Opened successfully first, so that the failing opens have a path, a title and a recent entry
    // they could wrongly replace.
    const QString strEarlier = Path(QStringLiteral("earlier"));
    ASSERT_TRUE(WriteFile(strEarlier, QByteArray()));
    struct Case {
        const char* pszPath;
        const char* pszReason;
    };
    const Case cases[] = {
        {"no such file", "The file does not exist."},
        {"missing/board", "The folder does not exist."},
        {"a folder", "It is a folder, not a file."},
        {"a pipe", "It is not a regular file."},
    };
    StartShown();
    Answer(strEarlier);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(Doc().GetPathName(), strEarlier);

    // A game under way: one piece taken, the computer's tick source running.
    View().grab();
    // Read after the grab, because painting is what puts the pieces in their places. The click
    // then lands 5 pixels inside the piece's top left corner.
    const CRect rc = View().GetBoard().PieceAt(0, 0).GetRect();
    View().OnLButtonDown(QPoint(rc.left + 5, rc.top + 5));
    View().OnRButtonDown();
    ASSERT_TRUE(View().IsTicking());
    // Remembered rather than written out, so the loop checks that the phase stays the same,
    // whichever it is.
    const GamePhase nPhase = View().GetTurnCycle().GetPhase();

    // All cases run against the same half-played game, so damage done by one failed open would
    // also show in the rounds after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        CMessageBoxCloser& boxes = Boxes();
        Answer(Path(QLatin1String(c.pszPath)));
        Command(ID_FILE_OPEN);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(
            boxes.Texts()[0],
            QStringLiteral("Cannot open \"%1\".\n%2").arg(Path(QLatin1String(c.pszPath)), QLatin1String(c.pszReason)));
        EXPECT_EQ(Doc().GetPathName(), strEarlier);
        EXPECT_EQ(Doc().GetTitle(), QStringLiteral("earlier"));
        EXPECT_EQ(RecentFiles().front(), strEarlier);
        EXPECT_TRUE(View().IsTicking());
        EXPECT_EQ(View().GetTurnCycle().GetPhase(), nPhase);
        EXPECT_EQ(View().GetBoard().PieceAt(0, 0).GetState(), PIECE_REMOVED);
        EXPECT_EQ(Frame().windowTitle(), TITLE);
    }
}

// The two prompts prove that both commands got as far as asking; without that count, commands that
// did nothing at all would pass too.
TEST_F(AppTest, CancelledDialogsChangeNothing)
{
    ASSERT_TRUE(Start());
    Answer(std::nullopt);
    Command(ID_FILE_OPEN);
    Answer(std::nullopt);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(m_prompts.size(), 2u);
    EXPECT_TRUE(Doc().GetPathName().isEmpty());
    EXPECT_TRUE(Entries().isEmpty());
}

// Ctrl+N and Ctrl+O in the middle of a game: a clean new game in the layout of the start.
TEST_F(AppTest, NewAndOpenMidGameStartACleanGameWithTheFirstLayout)
{
    const QString strFile = Path(QStringLiteral("board"));
    ASSERT_TRUE(WriteFile(strFile, USER_DATA));
    // Both commands must reset the game in the same way. The file opened holds bytes that are no
    // board, and the result must be the same clean start as for a new document.
    for (const int nId : {ID_FILE_NEW, ID_FILE_OPEN}) {
        SCOPED_TRACE(nId);
        StartShown();
        CDovetarnView& view = View();
        CBoard& board = view.GetBoard();
        const int32_t nSpacing = view.GetSpacing();
        // Integer division: 323 / 2 gives 161, which puts the column after the first at 20 + 161 =
        // 181 in the check further down.
        ASSERT_EQ(nSpacing, (480 - 157) / 2);

        // Take a piece and let the computer mark the pieces it takes: a half-played board, ticking.
        view.grab();
        const CRect rc = board.PieceAt(1, 0).GetRect();
        view.OnLButtonDown(QPoint(rc.left + 5, rc.top + 5));
        view.OnRButtonDown();
        ASSERT_TRUE(view.IsTicking());
        // The ticks are delivered by direct calls, so no real time passes. Four are the limit; the
        // loop ends early once a piece is marked, since a further tick could move the turn on.
        for (int i = 0; i < 4 && !board.AnySelected(); ++i)
            view.OnTimer();
        ASSERT_TRUE(board.AnySelected());
        view.grab(); // the pieces now stand where this game put them

        // Only the open asks for a name.
        if (nId == ID_FILE_OPEN)
            Answer(strFile);
        Command(nId);

        EXPECT_FALSE(view.IsTicking());
        EXPECT_EQ(view.GetTurnCycle().GetPhase(), PHASE_NOT_STARTED);
        EXPECT_FALSE(board.AnySelected());
        for (int32_t s = 0; s < STACK_COUNT; ++s)
            for (int32_t j = 0; j < SlotsInStack(s); ++j)
                EXPECT_EQ(board.PieceAt(s, j).GetState(), PIECE_PRESENT);
        EXPECT_EQ(view.GetSpacing(), nSpacing);
        EXPECT_EQ(Frame().size(), Frame().minimumSize());
        EXPECT_EQ(view.size(), QSize(480, 392));
        // Painted again, the columns stand where they stood at the start.
        view.grab();
        // The rotation says which stack stands in the first column, and the modulo wraps round
        // after the last stack. With a rotation of 1, column 0 shows stack 1. Positions are
        // therefore checked by column, not by stack number, and only after the repaint.
        const int32_t nRotation = view.GetTurnCycle().GetRotation();
        for (int32_t k = 0; k < STACK_COUNT; ++k)
            EXPECT_EQ(board.PieceAt((nRotation + k) % STACK_COUNT, 0).GetX(), 20 + k * nSpacing);
        // The tick source really stopped: over two of its periods, measured by a timer of our own,
        // no timer event reaches the view.
        int nTimerEvents = 0;
        // Installed after the command and counting only events sent to the view; the timer below
        // gets its own timer events itself and does not disturb the count.
        CEventCounter counter(&view, QEvent::Timer, nTimerEvents);
        QTimer twoPeriods;
        twoPeriods.setSingleShot(true);
        QSignalSpy elapsed(&twoPeriods, &QTimer::timeout);
        twoPeriods.start(static_cast<int>(2 * view.GetTurnCycle().GetInterval()));
        // wait() runs the event loop, without which a tick source left running could not fire and
        // a count of zero would prove nothing. The limit of 10 seconds leaves room for an interval
        // of up to almost 5 seconds.
        ASSERT_TRUE(elapsed.wait(10000));
        EXPECT_EQ(nTimerEvents, 0);
        EXPECT_EQ(view.GetTurnCycle().GetPhase(), PHASE_NOT_STARTED);
        EXPECT_EQ(Frame().windowTitle(), TITLE);
        Exit();
    }
}

TEST_F(AppTest, TheFileKeysReachTheirCommands)
{
    const QString strFile = Path(QStringLiteral("board"));
    ASSERT_TRUE(WriteFile(strFile, QByteArray()));
    StartShown();
    // Shortcuts work only in the active window, and activation may arrive late, so the keys have
    // to wait for it.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &Frame(); }, 5000));

    Answer(strFile);
    QTest::keyClick(&Frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_TRUE(m_prompts[0].bOpen);
    EXPECT_EQ(Doc().GetPathName(), strFile);

    QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
    // The path set by Ctrl+O is what makes this telling: had Ctrl+N reached no command, it would
    // still be there.
    EXPECT_TRUE(Doc().GetPathName().isEmpty());

    // A cancel is enough here, as the prompt alone shows that the key reached the save command.
    Answer(std::nullopt);
    QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_prompts.size(), 2u);
    EXPECT_FALSE(m_prompts[1].bOpen);
}

// The real dialogs: one filter that shows "All Files (*.*)" yet lists names without a dot.
TEST_F(AppTest, FileDialogsOfferAllFilesAndAddNoExtension)
{
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("Untitled")), QByteArray()));
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("a.txt")), QByteArray()));
    for (const bool bOpen : {true, false}) {
        SCOPED_TRACE(bOpen);
        // The function is static and gets a null parent, so the dialog can be examined without
        // starting the application.
        const auto pDlg = CDovetarnApp::CreateFileDialog(
            nullptr, bOpen, bOpen ? QString() : Path(QStringLiteral("Untitled")), {QStringLiteral("All Files (*.*)")});
        // Needed for the open case above all, which passes no proposed path and so names no
        // folder.
        pDlg->setDirectory(m_dir.path());
        EXPECT_EQ(pDlg->acceptMode(), bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        EXPECT_EQ(pDlg->windowTitle(), bOpen ? QStringLiteral("Open") : QStringLiteral("Save As"));
        // With a default suffix the dialog would append it to names typed without one.
        EXPECT_TRUE(pDlg->defaultSuffix().isEmpty());
        // These object names belong to the widgets of Qt's own file dialog. A native platform
        // dialog has no such children, and the null checks would end the test.
        auto* pTypes = pDlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(pTypes, nullptr);
        ASSERT_EQ(pTypes->count(), 1);
        EXPECT_EQ(pTypes->itemText(0), QStringLiteral("All Files (*.*)"));
        if (!bOpen) {
            auto* pName = pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(pName, nullptr);
            // The dialog was given a full path; the edit field must show the name alone.
            EXPECT_EQ(pName->text(), QStringLiteral("Untitled"));
        }
        // Both files are listed, the one without a dot too.
        auto* pList = pDlg->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(pList, nullptr);
        pDlg->show();
        // In the order sort() gives: the capital 'U' comes before the small 'a'.
        const QStringList expected{QStringLiteral("Untitled"), QStringLiteral("a.txt")};
        QStringList listed;
        // The folder is read in the background.
        const bool bListed = QTest::qWaitFor(
            [&] {
                // Each poll starts afresh; otherwise names seen in an earlier, partial listing
                // would be counted twice and the lists could never match.
                listed.clear();
                const QModelIndex root = pList->rootIndex();
                for (int r = 0; r < pList->model()->rowCount(root); ++r)
                    listed << pList->model()->index(r, 0, root).data().toString();
                listed.sort();
                return listed == expected;
            },
            5000);
        EXPECT_TRUE(bListed);
        // Repeats the condition so that a timeout reports which names were listed.
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(AppTest, SaveThroughTheRealDialogCreatesTheTypedName)
{
    StartShown();
    // An empty hook takes the fixture's prepared answers out of the way, so the command opens the
    // real dialog.
    App().SetPromptFileNameHook({});
    const QString strPath = Path(QStringLiteral("typed name"));
    // Command() does not return while the modal dialog is open, so the dialog has to be worked
    // from inside its event loop, by a timer started beforehand.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The dialog is not up yet; the next tick, 10 ms later, looks again.
        if (pDlg == nullptr)
            return;
        // Stopped before anything else, so that no later tick acts on the dialog a second time.
        driver.stop();
        pDlg->selectFile(strPath);
        // accept() is protected in QFileDialog, hence the call by name. Queued, it runs after this
        // handler has returned, not in the middle of it.
        QMetaObject::invokeMethod(pDlg, "accept", Qt::QueuedConnection);
    });
    driver.start();
    Command(ID_FILE_SAVE);
    // The only entry in the folder, which also shows that no extension was added to the typed
    // name.
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("typed name")});
    EXPECT_EQ(QFileInfo(strPath).size(), 0);
    EXPECT_EQ(Doc().GetPathName(), strPath);
}

} // namespace
