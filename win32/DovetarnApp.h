// CDovetarnApp on Windows: start-up (settings, the main window, the board), the message loop, the
// application's commands and what is written to the profile at exit.
#pragma once

#include "CommandLineInfo.h"
#include "DocumentFile.h"
#include "DovetarnView.h"
#include "MainFrame.h"
#include "RecentFileList.h"
#include "ShellCommands.h"

#include <memory>
#include <string>

// The mutex a running copy holds, named for the user's session; the installer (packaging/windows) looks for it.
constexpr const wchar_t* RUNNING_MUTEX_NAME = L"Local\\Vessamor.12Pommlet.Running";

// The shell's host on Windows: what only Windows does for a command (its file dialogs, its printer, its
// window, the dialogs' windows); which commands can be chosen and what they do is the shared shell's.
class CDovetarnApp : public CShellHost {
public:
    CDovetarnApp() = default;
    ~CDovetarnApp() override;

    // The main window up and shown, the command line's file opened; false when the program ends at once:
    // the window could not be created, the file could not be opened, or /p printed it (GetExitCode says how).
    bool InitInstance(const CCommandLineInfo& cmdInfo = CCommandLineInfo());
    int GetExitCode() const { return m_nExitCode; }
    // The message loop; the exit status.
    int Run();
    // What the framework writes at exit: wins not yet stored, the recent-file list and PreviewPages.
    void ExitInstance();

    // CShellHost.
    void OnAppAbout() override;
    // Ctrl+N: the document's OnNewDocument (it has no name any more), then a new game.
    void OnFileNew() override;
    // Ctrl+O: the Open dialog, then the file as the document.
    void OnFileOpen() override;
    // Ctrl+S: to the document's file, or to a new name when it has none or its file holds data.
    void OnFileSave() override;
    void OnFilePrint() override;
    void OnAppExit() override;
    void ShowOptionDialog(int32_t nSpeed) override;
    void ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins) override;
    CShellCommands* GetCommands() { return m_pCommands.get(); }
    // Opens a file as the document (nothing is read from it): its name is kept and enters the recent-file
    // list, and a new game starts. A file that cannot be opened is told and changes nothing.
    bool OpenDocumentFile(const std::string& strPathName);
    // The document's file (UTF-8), empty for a new document.
    const std::string& GetPathName() const { return m_document.GetPathName(); }
    const CRecentFileList& GetRecentFileList() const { return m_recentFiles; }

    CDovetarnView* GetView() { return m_pView.get(); }
    CMainFrame* GetMainFrame() { return m_pFrame.get(); }

private:
    // The recent-file list (four entries) and the print-preview setting, read at start.
    void LoadStdProfileSettings(CSettingsStore& store);
    void SaveStdProfileSettings(CSettingsStore& store);
    // The system's Open or Save As dialog, "All Files (*.*)" only; false when cancelled.
    bool DoPromptFileName(std::string& strFileName, bool bOpen);
    // The /p FILE and /pt FILE PRINTER commands: the file opened and printed on the default printer or the
    // one named (strPrinter), without a window.
    void PrintFromCommandLine(const std::string& strFileName, const std::string& strPrinter = std::string());
    // A message of the framework's kind: caption "12Pommlet", OK, the exclamation mark.
    void ErrorBox(const std::string& strText) const;

    std::unique_ptr<CDovetarnView> m_pView;
    std::unique_ptr<CShellCommands> m_pCommands; // before the frame, which holds it
    std::unique_ptr<CMainFrame> m_pFrame;
    CRecentFileList m_recentFiles;
    CDocumentName m_document;
    uint32_t m_nPreviewPages = 0;
    int m_nExitCode = EXIT_STATUS_SUCCESS;
    bool m_bComInitialized = false;
};
