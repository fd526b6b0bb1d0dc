// The main window: creation as specified, layout, menu prompts in the status bar, lock-key panes, commands.
#include "MainFrame.h"

#include "DovetarnView.h"
#include "FrameMetrics.h"
#include "Resource.h"
#include "Strings.h"
#include "WinUtil.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// Builds the fixed-size frame around the board form and routes its messages. Create makes the
// window; while that call is still running, WM_NCCREATE ties the object to the handle and
// WM_CREATE builds the form and the status bar, so a failure there makes Create fail too. After
// that, commands and menu states go to the shared shell, while the bar shows prompts and lock
// keys. RecalcLayout gives the form the client area above the bar, and fitting the frame to the
// form ends with it.
struct INDICATOR {
    int nId;
    int nVirtualKey;
};

// The status bar's panes after the message pane.
constexpr INDICATOR INDICATORS[] = {
    {ID_INDICATOR_CAPS, VK_CAPITAL},
    {ID_INDICATOR_NUM, VK_NUMLOCK},
    {ID_INDICATOR_SCRL, VK_SCROLL},
};

// A status-bar prompt is its string up to the first line feed.
std::wstring Prompt(UINT nId)
{
    std::wstring str = LoadStringText(nId);
    return str.substr(0, str.find(L'\n'));
}

// The system menu's commands (SC_SIZE ...) have their prompts at 0xEF00 + (command - 0xF000) / 16.
constexpr UINT SystemPrompt(UINT nCommand)
{
    // The mask drops the low four bits, which the system uses itself. Commands are 16 apart, so
    // SC_MOVE (0xF010) gives 0xEF01 and SC_CLOSE (0xF060) gives 0xEF06.
    return 0xEF00 + ((nCommand & 0xFFF0) - 0xF000) / 16;
}

} // namespace

// Both are kept as references, so they must outlive the frame; even the destructor can reach the
// view, through WM_DESTROY.
CMainFrame::CMainFrame(CDovetarnView& view, CShellCommands& commands) : m_view(view), m_commands(commands)
{}

CMainFrame::~CMainFrame()
{
    // A window the user already closed has cleared m_hWnd in WM_DESTROY, so it is not destroyed
    // twice.
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    if (m_hStatusFont)
        ::DeleteObject(m_hStatusFont);
}

bool CMainFrame::PreCreateWindow(CREATESTRUCTW& cs)
{
    // Exactly WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX: no sizing border, no maximize box.
    cs.style = 0x00CA0000;
    const UINT nDpi = SystemDpi();
    cs.cx = ScaleForDpi(FRAME_WIDTH, nDpi);
    cs.cy = ScaleForDpi(FRAME_HEIGHT, nDpi);
    if (nDpi == USER_DEFAULT_SCREEN_DPI) {
        const auto [x, y] = FrameOrigin(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        cs.x = x;
        cs.y = y;
    } else {
        // Centred the same way, at the size the scale gives.
        cs.x = ::GetSystemMetrics(SM_CXSCREEN) / 2 - cs.cx / 2;
        cs.y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - cs.cy / 2;
    }
    return true;
}

bool CMainFrame::Create()
{
    const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = ::LoadIconW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = MAIN_FRAME_CLASS;
    if (!::GetClassInfoExW(hInstance, MAIN_FRAME_CLASS, &wc) && !::RegisterClassExW(&wc))
        return false;

    CREATESTRUCTW cs{};
    if (!PreCreateWindow(cs))
        return false;
    m_hAccel = ::LoadAcceleratorsW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    HMENU hMenu = ::LoadMenuW(hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    const std::wstring strTitle = LoadStringText(IDR_MAINFRAME);
    // The last argument hands this object to WindowProc in WM_NCCREATE. OnCreate runs inside this
    // call, and a -1 from it makes the call return null.
    m_hWnd = ::CreateWindowExW(0, MAIN_FRAME_CLASS, strTitle.substr(0, strTitle.find(L'\n')).c_str(), cs.style, cs.x,
                               cs.y, cs.cx, cs.cy, nullptr, hMenu, hInstance, this);
    return m_hWnd != nullptr;
}

int CMainFrame::OnCreate()
{
    if (!m_view.Create(m_hWnd))
        return -1;
    m_hStatus = ::CreateWindowExW(
        0, STATUSCLASSNAMEW, Widen(STR_IDLE_MESSAGE).c_str(), WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(AFX_IDW_STATUS_BAR)), ::GetModuleHandleW(nullptr), nullptr);
    if (!m_hStatus)
        return -1;
    // The font comes before the pane edges, because they are measured in it.
    SetStatusFont(WindowDpi(m_hWnd));
    if (!SetPaneEdges())
        return -1;
    SetMessageText(Widen(STR_IDLE_MESSAGE));
    OnIdle();
    return 0;
}

bool CMainFrame::SetPaneEdges()
{
    // Each indicator pane is as wide as its text in the bar's font, plus the pane's borders.
    HDC hDC = ::GetDC(m_hStatus);
    // A fresh device context has the system's default font, so the bar's own is selected or the
    // measured widths would not match what it draws.
    HGDIOBJ hOldFont = ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hStatus, WM_GETFONT, 0, 0)));
    std::array<int32_t, 3> nTextWidths{};
    for (size_t i = 0; i < nTextWidths.size(); ++i) {
        const std::wstring strText = LoadStringText(static_cast<UINT>(INDICATORS[i].nId));
        SIZE size{};
        ::GetTextExtentPoint32W(hDC, strText.c_str(), static_cast<int>(strText.size()), &size);
        nTextWidths[i] = size.cx;
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(m_hStatus, hDC);
    const std::array<int32_t, 4> nEdges = StatusPaneEdges(GetClientWidth(), nTextWidths);
    int nParts[4] = {nEdges[0], nEdges[1], nEdges[2], nEdges[3]};
    return ::SendMessageW(m_hStatus, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(nParts)) != 0;
}

void CMainFrame::RecalcLayout()
{
    if (!m_hStatus)
        return;
    ::SendMessageW(m_hStatus, WM_SIZE, 0, 0);
    // The panes follow the frame's width: it shrinks to the board form after creation.
    SetPaneEdges();
    RECT rcClient{};
    RECT rcStatus{};
    ::GetClientRect(m_hWnd, &rcClient);
    ::GetWindowRect(m_hStatus, &rcStatus);
    // The bar has just resized itself on WM_SIZE, so its height is current: a client height of 450
    // with a bar of 23 leaves 427 for the form.
    const int nViewHeight = rcClient.bottom - (rcStatus.bottom - rcStatus.top);
    ::MoveWindow(m_view.GetSafeHwnd(), 0, 0, rcClient.right, nViewHeight, TRUE);
}

void CMainFrame::SetStatusFont(UINT nDpi)
{
    HFONT hFont = CreateStatusFont(nDpi);
    if (!hFont)
        return;
    ::SendMessageW(m_hStatus, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    // The old font is deleted after the bar has taken the new one; until then the bar still draws
    // with it.
    if (m_hStatusFont)
        ::DeleteObject(m_hStatusFont);
    m_hStatusFont = hFont;
}

void CMainFrame::OnDpiChanged(UINT nDpi, const RECT& rcProposed)
{
    SetStatusFont(nDpi);
    // The view rescales first, since FitToForm compares against the form size it then reports.
    m_view.OnDpiChanged(nDpi);
    ::SetWindowPos(m_hWnd, nullptr, rcProposed.left, rcProposed.top, rcProposed.right - rcProposed.left,
                   rcProposed.bottom - rcProposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A move that keeps the size sends no WM_SIZE, yet the new font may have changed the bar's
    // height, so the layout is done here before the fit measures the view.
    RecalcLayout();
    FitToForm(false);
}

void CMainFrame::ResizeParentToFit()
{
    // Shrink only: a direction in which the view is smaller than the form stays as it is.
    FitToForm(true);
}

void CMainFrame::FitToForm(bool bShrinkOnly)
{
    RECT rcView{};
    ::GetClientRect(m_view.GetSafeHwnd(), &rcView);
    const SIZE sizeForm = m_view.GetFormSize();
    // The surplus comes off the frame one to one: a view of 600 over a form of 560 makes the frame
    // 40 narrower. A view of 540 gives -20, which widens the frame by 20, or becomes 0 when only
    // shrinking.
    const int dx = bShrinkOnly ? std::max<int>(0, rcView.right - sizeForm.cx) : rcView.right - sizeForm.cx;
    const int dy = bShrinkOnly ? std::max<int>(0, rcView.bottom - sizeForm.cy) : rcView.bottom - sizeForm.cy;
    RECT rcFrame{};
    ::GetWindowRect(m_hWnd, &rcFrame);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rcFrame.right - rcFrame.left - dx, rcFrame.bottom - rcFrame.top - dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

int CMainFrame::GetClientWidth() const
{
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return rc.right;
}

void CMainFrame::SetMessageText(const std::wstring& strText)
{
    if (m_hStatus)
        ::SendMessageW(m_hStatus, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(strText.c_str()));
}

void CMainFrame::OnIdle()
{
    if (!m_hStatus)
        return;
    for (size_t i = 0; i < 3; ++i) {
        // The low bit is the key's toggle state, not whether it is held down. m_nLockShown starts
        // at -1, which matches neither state, so the first call writes each pane and later calls
        // write just the changes.
        const int bOn = (::GetKeyState(INDICATORS[i].nVirtualKey) & 1) != 0 ? 1 : 0;
        if (bOn == m_nLockShown[i])
            continue;
        m_nLockShown[i] = bOn;
        const std::wstring strText = bOn ? LoadStringText(static_cast<UINT>(INDICATORS[i].nId)) : std::wstring();
        ::SendMessageW(m_hStatus, SB_SETTEXTW, i + 1, reinterpret_cast<LPARAM>(strText.c_str()));
    }
}

bool CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Accelerators go first, so the form's dialog navigation sees just the keys they leave. Their
    // commands come back to this window as WM_COMMAND.
    if (m_hAccel && ::TranslateAcceleratorW(m_hWnd, m_hAccel, pMsg))
        return true;
    return m_view.PreTranslateMessage(pMsg);
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE) {
        auto* pCreating = static_cast<CMainFrame*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        // OnCreate needs m_hWnd before CreateWindowExW has returned it, so it is stored here.
        pCreating->m_hWnd = hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreating));
    }
    auto* pThis = reinterpret_cast<CMainFrame*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // Messages such as WM_GETMINMAXINFO arrive before WM_NCCREATE, when no object is attached yet.
    if (!pThis)
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return pThis->OnMessage(nMsg, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        RecalcLayout();
        return 0;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return 0;
    case WM_EXITMENULOOP:
        SetMessageText(Widen(STR_IDLE_MESSAGE));
        return 0;
    case WM_SETFOCUS:
        // Activation gives the focus back to the board.
        ::SetFocus(m_view.GetBoardHwnd());
        return 0;
    case WM_DESTROY:
        // The frame gets WM_DESTROY before its child windows go, so the timer is stopped while the
        // view's windows still exist.
        m_view.StopTicks();
        ::PostQuitMessage(0);
        m_hWnd = nullptr;
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(m_hWnd, nMsg, wParam, lParam);
}

void CMainFrame::OnCommand(int nId)
{
    // The edit keys and F6 are no command of ours and do nothing.
    m_commands.OnCommand(nId);
}

void CMainFrame::OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu)
{
    if (nFlags == 0xFFFF && !hMenu) {
        SetMessageText(Widen(STR_IDLE_MESSAGE));
        return;
    }
    // For a pop-up nItem is its position, not a command, so looking it up as a string number would
    // give a wrong prompt.
    if (nFlags & (MF_POPUP | MF_SEPARATOR)) {
        SetMessageText(std::wstring());
        return;
    }
    SetMessageText(Prompt((nFlags & MF_SYSMENU) && nItem >= 0xF000 ? SystemPrompt(nItem) : nItem));
}

// Runs just before a pop-up is shown, so a change in the game needs no menu update of its own.
void CMainFrame::OnInitMenuPopup(HMENU hMenu)
{
    // Each item as the shared shell answers it now: "Give up" exactly when the button is enabled,
    // "Option..." only between games.
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        const UINT nId = ::GetMenuItemID(hMenu, i);
        if (nId == 0 || nId == static_cast<UINT>(-1))
            continue; // a separator or a pop-up
        const bool bEnabled = m_commands.IsCommandEnabled(static_cast<int>(nId));
        ::EnableMenuItem(hMenu, nId, MF_BYCOMMAND | (bEnabled ? MF_ENABLED : MF_GRAYED));
    }
}
