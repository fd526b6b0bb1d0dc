// CMainFrame on Windows: the fixed-size main window with the menu, the accelerators' commands, the board
// form and the status bar (menu prompts, CAP, NUM and SCRL).
#pragma once

#include "ShellCommands.h"
#include "WinSystem.h"

#include <array>
#include <string>

class CDovetarnView;

// The main window's class, for tests that look for it.
constexpr const wchar_t* MAIN_FRAME_CLASS = L"12PommletFrame";

class CMainFrame {
public:
    // Every command of the menu and the accelerators goes to the shared shell's commands.
    CMainFrame(CDovetarnView& view, CShellCommands& commands);
    ~CMainFrame();
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;

    // The creation parameters: caption, system menu and minimize box only; 570 x 480 at 96 dots per inch (as
    // many more pixels as the display's scale asks), centred on the screen.
    static bool PreCreateWindow(CREATESTRUCTW& cs);
    // Creates the window with its menu, the board form and the status bar; false when any of them fails.
    bool Create();
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Places the status bar at the bottom and the board form above it.
    void RecalcLayout();
    // Shrinks the window, keeping its top-left corner, until the board form's area is no larger than the form.
    void ResizeParentToFit();
    int GetClientWidth() const;
    // The message pane's text ("Ready", or the prompt of the highlighted menu item).
    void SetMessageText(const std::wstring& strText);
    // Keeps the lock-key panes up to date; called when the message queue runs empty.
    void OnIdle();
    // The accelerators and the form's dialog keys; true when the message was taken.
    bool PreTranslateMessage(MSG* pMsg);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
    int OnCreate();
    void OnCommand(int nId);
    void OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu);
    void OnInitMenuPopup(HMENU hMenu);
    // The status bar's panes for the frame's client width as it is now; false when the bar refused them.
    bool SetPaneEdges();
    // The status bar's text in the system's status font for nDpi.
    void SetStatusFont(UINT nDpi);
    // The display's scale changed to nDpi: the window takes the place the system proposes, its status bar
    // and form follow the scale, and the window then fits the form again.
    void OnDpiChanged(UINT nDpi, const RECT& rcProposed);
    // Resizes the window, keeping its top-left corner, so that the board form's area is the form's size (in
    // the directions it is larger only, when bShrinkOnly).
    void FitToForm(bool bShrinkOnly);

    CDovetarnView& m_view;
    CShellCommands& m_commands;
    HWND m_hWnd = nullptr;
    HWND m_hStatus = nullptr;
    HACCEL m_hAccel = nullptr;
    HFONT m_hStatusFont = nullptr; // made for the display's scale; the bar's own until then
    std::array<int, 3> m_nLockShown{-1, -1, -1};
};
