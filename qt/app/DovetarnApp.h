// The application object: start-up with the command line, the document template, the file commands
// and the framework's own profile entries.
#pragma once

#include "SettingsStore.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CCommandLineInfo;
class CDocument;
class CMainFrame;
class CRecentFileList;
class CSingleDocTemplate;
class QFileDialog;
class QWidget;

class CDovetarnApp {
public:
    CDovetarnApp();
    ~CDovetarnApp();
    CDovetarnApp(const CDovetarnApp&) = delete;
    CDovetarnApp& operator=(const CDovetarnApp&) = delete;

    // Profile, document template and the command line; false ends the program at once, with
    // ExitInstance's result as its exit status.
    bool InitInstance();
    // Stores the wins kept back (telling the player once when it cannot), writes the framework's
    // profile entries, all within one deadline of a few seconds, and releases the main window while
    // the Qt application object still exists. Returns the program's exit status.
    int ExitInstance();
    // The display has gone and the process is about to end without ExitInstance (Qt ends it when
    // the display's connection breaks): writes what can be written without a display.
    void OnDisplayLost();
    // The commands the application carries out for the frame.
    void OnAppAbout();
    void OnFileNew();
    void OnFileOpen();

    CMainFrame* GetMainWnd() const;
    CDocument* GetDocument() const;
    CSingleDocTemplate* GetDocTemplate() const { return m_pDocTemplate.get(); }

    // The arguments ParseCommandLine reads, program name first; the process's own by default.
    void SetCommandLine(const QStringList& args) { m_arrArgs = args; }
    void ParseCommandLine(CCommandLineInfo& rCmdInfo) const;
    // Carries out what the command line asks for; false when the program should end now.
    bool ProcessShellCommand(const CCommandLineInfo& rCmdInfo);

    // The recent-file list (four entries) and the print-preview setting, read from the profile.
    void LoadStdProfileSettings(int nMaxMRU = 4);
    // Rewrites the recent-file list; "PreviewPages" only when it is not 0. Waits at most nWaitMs for
    // another copy to let go of the profile; what could not be written is told on standard error.
    void SaveStdProfileSettings(uint32_t nWaitMs = STORE_LOCK_WAIT_AT_EXIT_MS);
    void AddToRecentFileList(const QString& strPathName);
    const CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }
    int GetNumPreviewPages() const { return m_nNumPreviewPages; }

    // The Open or Save As dialog: strFileName comes in as the proposed name and goes out as the
    // chosen one. false when the user cancelled.
    bool DoPromptFileName(QString& strFileName, bool bOpenFileDialog);
    // Stands in for the dialog, in tests: same contract as DoPromptFileName. Empty to restore it.
    using PromptFileNameHook = std::function<bool(QString& strFileName, bool bOpenFileDialog)>;
    void SetPromptFileNameHook(PromptFileNameHook pfnHook) { m_pfnPromptFileName = std::move(pfnHook); }
    // The dialog DoPromptFileName runs, built and ready for exec().
    static std::unique_ptr<QFileDialog> CreateFileDialog(QWidget* pParent, bool bOpenFileDialog,
                                                         const QString& strFileName, const QStringList& filters);

    // Tells the user something: a message box, or standard error while the program prints from the
    // command line without a window.
    void DoMessageBox(const QString& strText);

private:
    bool PrintFromCommandLine(const QString& strFileName);

    std::unique_ptr<CSingleDocTemplate> m_pDocTemplate;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    int m_nNumPreviewPages = 0;
    QStringList m_arrArgs;
    PromptFileNameHook m_pfnPromptFileName;
    bool m_bInteractive = true;
    bool m_bDisplayLost = false;
    int m_nExitCode = 0;
};

// The one application object of the process.
CDovetarnApp* AfxGetApp();
// DoMessageBox of the application object.
void AfxMessageBox(const QString& strText);
