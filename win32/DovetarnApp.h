// CDovetarnApp on Windows: start-up (settings, the main window, the board), the message loop, the
// application's commands and what is written to the profile at exit.
#pragma once

#include "DovetarnView.h"
#include "MainFrame.h"

#include <memory>
#include <string>
#include <vector>

class CDovetarnApp : public CFrameCommands {
public:
    CDovetarnApp() = default;
    ~CDovetarnApp() override;

    // The main window up and shown; false when it could not be created.
    bool InitInstance();
    // The message loop; the exit status.
    int Run();
    // What the framework writes at exit: wins not yet stored, the recent-file list and PreviewPages.
    void ExitInstance();

    bool OnAppCommand(int nId) override;
    void OnAppAbout();

    CDovetarnView* GetView() { return m_pView.get(); }
    CMainFrame* GetMainFrame() { return m_pFrame.get(); }

private:
    // The recent-file list (four entries) and the print-preview setting, read at start.
    void LoadStdProfileSettings(CSettingsStore& store);
    void SaveStdProfileSettings(CSettingsStore& store);

    std::unique_ptr<CDovetarnView> m_pView;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::vector<std::string> m_arrRecentFiles;
    uint32_t m_nPreviewPages = 0;
    bool m_bComInitialized = false;
};
