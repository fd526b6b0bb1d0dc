// The desktop shell's shared rules, on every target: the document's name through New, Open and Save, and
// the status bar's panes for the frame's width.
#include "DocumentFile.h"
#include "FrameMetrics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder of its own with one empty file and one that holds data, gone with the object.
class CScratchFolder {
public:
    CScratchFolder()
        : m_folder(fs::temp_directory_path() /
                   ("board_tests-shell-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        std::ofstream(m_folder / "empty.txt").flush();
        std::ofstream(m_folder / "notes.txt") << "user's own notes\n";
    }
    ~CScratchFolder() { fs::remove_all(m_folder); }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    std::string Path(const char* pszName) const { return Utf8FromPath(FullPath(m_folder / pszName)); }

private:
    fs::path m_folder;
};

TEST(ShellTest, TheDocumentsNameFollowsNewOpenAndSave)
{
    const CScratchFolder folder;
    enum ACTION { NEW, SET_NAME };
    struct Step {
        ACTION nAction;
        const char* pszFile;     // SET_NAME: the file opened or saved, in the folder
        const char* pszName;     // the document's name after the step, in the folder; nullptr for none
        const char* pszSaveTo;   // where Ctrl+S saves without asking; nullptr when it asks for a name
        const char* pszProposed; // the name Save As proposes, in the folder; "Untitled" alone for none
    };
    const Step steps[] = {
        // A new document has no name: Ctrl+S asks, proposing "Untitled".
        {NEW, nullptr, nullptr, nullptr, "Untitled"},
        // An empty file opened: Ctrl+S saves to it, and Save As proposes "Untitled" beside it.
        {SET_NAME, "empty.txt", "empty.txt", "empty.txt", "/Untitled"},
        // Ctrl+N forgets it: the next Ctrl+S asks again and proposes "Untitled" alone.
        {NEW, nullptr, nullptr, nullptr, "Untitled"},
        // A file that holds data keeps its name, but Ctrl+S never writes over it.
        {SET_NAME, "notes.txt", "notes.txt", nullptr, "/Untitled"},
        // A file saved under a new name becomes the document's, even one that is not there yet.
        {SET_NAME, "./sub/../Untitled", "Untitled", "Untitled", "/Untitled"},
        {NEW, nullptr, nullptr, nullptr, "Untitled"},
    };
    CDocumentName name;
    const std::string strFolder = folder.Path(".");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.pszFile ? step.pszFile : "new");
        if (step.nAction == NEW)
            name.OnNewDocument();
        else
            name.SetPathName(strFolder + "/" + step.pszFile);
        EXPECT_EQ(name.GetPathName(), step.pszName ? folder.Path(step.pszName) : "");
        EXPECT_EQ(name.GetSaveTarget(), step.pszSaveTo ? folder.Path(step.pszSaveTo) : "");
        const std::string strProposed =
            step.pszProposed[0] == '/' ? folder.Path(step.pszProposed + 1) : step.pszProposed;
        EXPECT_EQ(name.GetProposedName("Untitled"), strProposed);
    }
}

TEST(ShellTest, StatusPanesEndInsideTheBarWhateverItsWidth)
{
    struct Case {
        int32_t nBarWidth;
        std::array<int32_t, 3> nTextWidths;
        std::array<int32_t, 4> nEdges;
    };
    const Case cases[] = {
        // The frame as created, then shrunk to the board form: the panes follow it.
        {564, {23, 24, 28}, {463, 494, 526, 562}},
        {480, {23, 24, 28}, {379, 410, 442, 478}},
        // Too narrow for all three: the first panes have no width, never a negative one.
        {50, {23, 24, 28}, {0, 0, 12, 48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nBarWidth);
        EXPECT_EQ(StatusPaneEdges(c.nBarWidth, c.nTextWidths), c.nEdges);
        // Each indicator pane is its text plus the padding; the last ends the margin short of the bar's edge.
        const std::array<int32_t, 4> nEdges = StatusPaneEdges(c.nBarWidth, c.nTextWidths);
        EXPECT_EQ(nEdges[3], c.nBarWidth - STATUS_BAR_RIGHT_MARGIN);
        for (size_t i = 0; i < 3 && nEdges[0] > 0; ++i)
            EXPECT_EQ(nEdges[i + 1] - nEdges[i], c.nTextWidths[i] + INDICATOR_PANE_PADDING);
    }
}

} // namespace
