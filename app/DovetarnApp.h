// The application object: starts the game's window, routes the application's own commands.
#pragma once

#include <memory>

class CMainFrame;

class CDovetarnApp {
public:
    CDovetarnApp();
    ~CDovetarnApp();
    CDovetarnApp(const CDovetarnApp&) = delete;
    CDovetarnApp& operator=(const CDovetarnApp&) = delete;

    // Profile, main window, view and first game; false ends the program at once.
    bool InitInstance();
    // Releases the main window while the Qt application object still exists.
    int ExitInstance();
    // The commands that reach the application: returns false for one it does not handle.
    bool OnCmdMsg(int nId);
    void OnAppAbout();

    CMainFrame* GetMainWnd() const { return m_pMainWnd.get(); }

private:
    bool CreateMainFrame();

    std::unique_ptr<CMainFrame> m_pMainWnd;
};

// The one application object of the process.
CDovetarnApp* AfxGetApp();
