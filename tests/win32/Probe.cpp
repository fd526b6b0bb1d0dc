// pommlet_probe: what the Windows tests ask of the running program, as another program would see it.
//   pommlet_probe frame      the main window: style, window and client rectangles (screen), menu, status text,
//                            the status bar's width and its panes' right edges, the window's dots per inch,
//                            the board window's rectangle (screen) and each button over it, then each button's
//                            state (button-state ID on|off)
//   pommlet_probe board      the board through its screen-reader interface (AccessibleObjectFromWindow): the
//                            list's name, role, place, description and help, then each item's name, state and
//                            place
//   pommlet_probe dialog T   the open dialog captioned T: its client size and each control's id, checked
//                            state, focus and text
//   pommlet_probe dialogs    every dialog the program shows (its own, the system's file and print dialogs,
//                            message boxes): "dialog on|off|CAPTION", the one that takes input last
//   pommlet_probe button ID  the button ID of that dialog, else of the board form: its rectangle (screen) and
//                            whether it is enabled
//   pommlet_probe message    the text of the open message box captioned "12Pommlet", its lines joined by spaces
//   pommlet_probe menu       the open menu's items in order, separators left out: "item TEXT|on" or "|off"
//                            (greyed), TEXT without its & and shortcut; "nomenu" when no menu is open. Read
//                            inside the program by the hook pommlet_probe_menu.dll, which lies beside the probe
//   pommlet_probe focus      the window with the keyboard focus in the program: its class and control id
//   pommlet_probe icon EXE   each picture of the program file's icon 128: width, height and colour bits, and
//                            the width and height the system loads it at for that size
//   pommlet_probe hold FILE  keeps FILE open and shared with no one (as a program in use is) until its
//                            standard input ends; prints "held" once it has it
// Prints one fact a line; exits 1 when the window asked for is not there. The probe is aware of each
// monitor's scale, as the program is: every place and size it prints is in the screen's own pixels.
#include "WinSystem.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string Narrow(const wchar_t* psz)
{
    if (!psz)
        return {};
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, psz, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The text as the window itself gives it: GetWindowText would not ask a window of another process, and
// controls such as edit boxes and status bars keep their text themselves.
std::string WindowText(HWND hWnd)
{
    wchar_t sz[512] = {};
    DWORD_PTR nResult = 0;
    ::SendMessageTimeoutW(hWnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(sz), SMTO_ABORTIFHUNG, 5000, &nResult);
    return Narrow(sz);
}

HWND MainFrame()
{
    return ::FindWindowW(L"12PommletFrame", nullptr);
}

HWND Board()
{
    HWND hFrame = MainFrame();
    if (!hFrame)
        return nullptr;
    HWND hFound = nullptr;
    ::EnumChildWindows(
        hFrame,
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            wchar_t szClass[64] = {};
            ::GetClassNameW(hWnd, szClass, 64);
            if (std::wstring(szClass) == L"12PommletBoard") {
                *reinterpret_cast<HWND*>(lParam) = hWnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

// A top-level dialog (class #32770) of this caption, visible.
HWND Dialog(const wchar_t* pszCaption)
{
    HWND hWnd = nullptr;
    while ((hWnd = ::FindWindowExW(nullptr, hWnd, L"#32770", pszCaption)) != nullptr)
        if (::IsWindowVisible(hWnd))
            return hWnd;
    return nullptr;
}

// Every visible top-level dialog (class #32770: the program's own, the system's file and print dialogs, message
// boxes) of the program's process, the one that takes input (enabled) last.
std::vector<HWND> ProgramDialogs()
{
    struct Search {
        DWORD nProcess = 0;
        std::vector<HWND> dialogs;
    } search;
    HWND hFrame = MainFrame();
    if (!hFrame)
        return {};
    ::GetWindowThreadProcessId(hFrame, &search.nProcess);
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto& found = *reinterpret_cast<Search*>(lParam);
            wchar_t szClass[64] = {};
            ::GetClassNameW(hWnd, szClass, 64);
            DWORD nProcess = 0;
            ::GetWindowThreadProcessId(hWnd, &nProcess);
            if (nProcess == found.nProcess && std::wstring(szClass) == L"#32770" && ::IsWindowVisible(hWnd))
                found.dialogs.push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::stable_partition(search.dialogs.begin(), search.dialogs.end(),
                          [](HWND hWnd) { return !::IsWindowEnabled(hWnd); });
    return search.dialogs;
}

// The right edges of the status bar's panes. The bar writes them through a pointer, which must point into
// the program's own memory: the probe lends it a buffer there.
std::string StatusPanes(HWND hBar)
{
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(hBar, &nProcess);
    HANDLE hProcess = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, nProcess);
    if (!hProcess)
        return {};
    int nEdges[8] = {};
    void* pRemote = ::VirtualAllocEx(hProcess, nullptr, sizeof nEdges, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::string str;
    if (pRemote) {
        const auto nParts =
            static_cast<int>(::SendMessageW(hBar, SB_GETPARTS, std::size(nEdges), reinterpret_cast<LPARAM>(pRemote)));
        if (::ReadProcessMemory(hProcess, pRemote, nEdges, sizeof nEdges, nullptr))
            for (int i = 0; i < nParts && i < static_cast<int>(std::size(nEdges)); ++i)
                str += (i ? " " : "") + std::to_string(nEdges[i]);
        ::VirtualFreeEx(hProcess, pRemote, 0, MEM_RELEASE);
    }
    ::CloseHandle(hProcess);
    return str;
}

int Frame()
{
    HWND hFrame = MainFrame();
    if (!hFrame)
        return 1;
    RECT rcWindow{};
    RECT rcClient{};
    ::GetWindowRect(hFrame, &rcWindow);
    ::GetClientRect(hFrame, &rcClient);
    ::MapWindowPoints(hFrame, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    std::printf("style 0x%08lX\n", static_cast<unsigned long>(::GetWindowLongW(hFrame, GWL_STYLE)));
    std::printf("title %s\n", WindowText(hFrame).c_str());
    std::printf("window %ld %ld %ld %ld\n", rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                rcWindow.bottom - rcWindow.top);
    std::printf("client %ld %ld %ld %ld\n", rcClient.left, rcClient.top, rcClient.right - rcClient.left,
                rcClient.bottom - rcClient.top);
    // The status bar's text is its message pane.
    HWND hBar = ::GetDlgItem(hFrame, 59393);
    std::printf("status %s\n", WindowText(hBar).c_str());
    RECT rcBar{};
    ::GetClientRect(hBar, &rcBar);
    std::printf("status-width %ld\n", rcBar.right);
    std::printf("panes %s\n", StatusPanes(hBar).c_str());
    HMENU hSystem = ::GetSystemMenu(hFrame, FALSE);
    std::printf("system-size %s\n", (::GetMenuState(hSystem, SC_SIZE, MF_BYCOMMAND) & MF_GRAYED) ? "grey" : "on");
    std::printf("system-maximize %s\n",
                (::GetMenuState(hSystem, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED) ? "grey" : "on");
    HWND hBoard = Board();
    RECT rcBoard{};
    ::GetClientRect(hBoard, &rcBoard);
    ::MapWindowPoints(hBoard, nullptr, reinterpret_cast<POINT*>(&rcBoard), 2);
    std::printf("board %ld %ld %ld %ld\n", rcBoard.left, rcBoard.top, rcBoard.right - rcBoard.left,
                rcBoard.bottom - rcBoard.top);
    std::printf("board-focus %d\n", ::GetForegroundWindow() == hFrame ? 1 : 0);
    using GET_DPI_FOR_WINDOW = UINT(WINAPI*)(HWND);
    const auto pGetDpiForWindow = reinterpret_cast<GET_DPI_FOR_WINDOW>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    std::printf("dpi %u\n", pGetDpiForWindow ? pGetDpiForWindow(hFrame) : 0U);
    // The form's buttons, which lie over the board window.
    for (HWND hItem = ::GetWindow(::GetParent(hBoard), GW_CHILD); hItem; hItem = ::GetWindow(hItem, GW_HWNDNEXT)) {
        if (hItem == hBoard)
            continue;
        RECT rc{};
        ::GetWindowRect(hItem, &rc);
        std::printf("button %d %ld %ld %ld %ld\n", ::GetDlgCtrlID(hItem), rc.left, rc.top, rc.right - rc.left,
                    rc.bottom - rc.top);
        std::printf("button-state %d %s\n", ::GetDlgCtrlID(hItem), ::IsWindowEnabled(hItem) ? "on" : "off");
    }
    return 0;
}

std::string ReadName(IAccessible* pAcc, long nChild)
{
    VARIANT var{};
    var.vt = VT_I4;
    var.lVal = nChild;
    BSTR bstr = nullptr;
    std::string str;
    if (SUCCEEDED(pAcc->get_accName(var, &bstr)) && bstr)
        str = Narrow(bstr);
    ::SysFreeString(bstr);
    return str;
}

int BoardReport()
{
    HWND hBoard = Board();
    if (!hBoard)
        return 1;
    IAccessible* pAcc = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(hBoard, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&pAcc))) ||
        !pAcc) {
        std::printf("no accessible object\n");
        return 1;
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    pAcc->get_accRole(self, &role);
    long nCount = 0;
    pAcc->get_accChildCount(&nCount);
    long x = 0, y = 0, cx = 0, cy = 0;
    pAcc->accLocation(&x, &y, &cx, &cy, self);
    std::printf("list %s|role %ld|count %ld|at %ld %ld %ld %ld\n", ReadName(pAcc, CHILDID_SELF).c_str(), role.lVal,
                nCount, x, y, cx, cy);
    BSTR bstr = nullptr;
    pAcc->get_accDescription(self, &bstr);
    std::printf("description %s\n", Narrow(bstr).c_str());
    ::SysFreeString(bstr);
    bstr = nullptr;
    pAcc->get_accHelp(self, &bstr);
    std::printf("help %s\n", Narrow(bstr).c_str());
    ::SysFreeString(bstr);
    for (long i = 1; i <= nCount; ++i) {
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = i;
        VARIANT state{};
        pAcc->get_accState(child, &state);
        VARIANT itemRole{};
        pAcc->get_accRole(child, &itemRole);
        pAcc->accLocation(&x, &y, &cx, &cy, child);
        std::printf("item %ld|%s|role %ld|selected %d|focused %d|at %ld %ld %ld %ld\n", i, ReadName(pAcc, i).c_str(),
                    itemRole.lVal, (state.lVal & STATE_SYSTEM_SELECTED) ? 1 : 0,
                    (state.lVal & STATE_SYSTEM_FOCUSED) ? 1 : 0, x, y, cx, cy);
    }
    pAcc->Release();
    return 0;
}

int DialogReport(const wchar_t* pszCaption)
{
    HWND hDlg = Dialog(pszCaption);
    if (!hDlg)
        return 1;
    RECT rc{};
    ::GetClientRect(hDlg, &rc);
    std::printf("client %ld %ld\n", rc.right, rc.bottom);
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &gui);
    for (HWND hItem = ::GetWindow(hDlg, GW_CHILD); hItem; hItem = ::GetWindow(hItem, GW_HWNDNEXT)) {
        const LRESULT nCheck = ::SendMessageW(hItem, BM_GETCHECK, 0, 0);
        std::printf("control %d|checked %d|focus %d|%s\n", ::GetDlgCtrlID(hItem), nCheck == BST_CHECKED ? 1 : 0,
                    gui.hwndFocus == hItem ? 1 : 0, WindowText(hItem).c_str());
    }
    return 0;
}

// The menu open now, its popup window (#32768) shown: its items as the hook pommlet_probe_menu.dll reads them
// inside the program (the system lets only the process that made a menu read it). "nomenu" when none is open.
int MenuReport()
{
    HWND hPopup = nullptr;
    while ((hPopup = ::FindWindowExW(nullptr, hPopup, L"#32768", nullptr)) != nullptr)
        if (::IsWindowVisible(hPopup))
            break;
    if (!hPopup) {
        std::printf("nomenu\n");
        return 0;
    }
    // The hook's library lies beside the probe.
    wchar_t szPath[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    std::wstring strLibrary = szPath;
    strLibrary = strLibrary.substr(0, strLibrary.find_last_of(L"\\/") + 1) + L"pommlet_probe_menu.dll";
    HMODULE hLibrary = ::LoadLibraryW(strLibrary.c_str());
    const auto pHook =
        hLibrary ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(::GetProcAddress(hLibrary, "ProbeMenuHook")))
                 : nullptr;
    constexpr DWORD nSize = 4096;
    HANDLE hMapping =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, nSize, L"PommletProbeMenu");
    auto* pText = hMapping ? static_cast<char*>(::MapViewOfFile(hMapping, FILE_MAP_READ, 0, 0, nSize)) : nullptr;
    int nStatus = 1;
    if (pHook && pText) {
        HHOOK hHook = ::SetWindowsHookExW(WH_CALLWNDPROC, pHook, hLibrary, ::GetWindowThreadProcessId(hPopup, nullptr));
        DWORD_PTR nResult = 0;
        if (hHook &&
            ::SendMessageTimeoutW(hPopup, ::RegisterWindowMessageW(L"PommletProbeMenu"), 0, 0, SMTO_ABORTIFHUNG, 5000,
                                  &nResult) &&
            pText[0]) {
            std::printf("%.*s", static_cast<int>(nSize), pText);
            nStatus = std::strncmp(pText, "no menu", 7) == 0 ? 1 : 0;
        }
        if (hHook)
            ::UnhookWindowsHookEx(hHook);
    }
    if (pText)
        ::UnmapViewOfFile(pText);
    if (hMapping)
        ::CloseHandle(hMapping);
    if (hLibrary)
        ::FreeLibrary(hLibrary);
    return nStatus;
}

int DialogsReport()
{
    if (!MainFrame())
        return 1;
    for (HWND hDlg : ProgramDialogs())
        std::printf("dialog %s|%s\n", ::IsWindowEnabled(hDlg) ? "on" : "off", WindowText(hDlg).c_str());
    return 0;
}

// The button ID of the dialog that takes input, else of the board form: its place on the screen and state.
int ButtonReport(int nId)
{
    const std::vector<HWND> dialogs = ProgramDialogs();
    HWND hBoard = Board();
    HWND hParent = !dialogs.empty() ? dialogs.back() : hBoard ? ::GetParent(hBoard) : nullptr;
    HWND hButton = hParent ? ::GetDlgItem(hParent, nId) : nullptr;
    if (!hButton || !::IsWindowVisible(hButton))
        return 1;
    RECT rc{};
    ::GetWindowRect(hButton, &rc);
    std::printf("button %d %ld %ld %ld %ld %s\n", nId, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                ::IsWindowEnabled(hButton) ? "on" : "off");
    return 0;
}

int FocusReport()
{
    HWND hFrame = MainFrame();
    if (!hFrame)
        return 1;
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(hFrame, nullptr), &gui) || !gui.hwndFocus)
        return 1;
    wchar_t szClass[64] = {};
    ::GetClassNameW(gui.hwndFocus, szClass, 64);
    std::printf("focus %s %d\n", Narrow(szClass).c_str(), ::GetDlgCtrlID(gui.hwndFocus));
    return 0;
}

int MessageReport()
{
    HWND hBox = Dialog(L"12Pommlet");
    if (!hBox)
        return 1;
    // The box's text is its static control with id 0xFFFF.
    // Its lines joined by single spaces.
    const std::string strText = WindowText(::GetDlgItem(hBox, 0xFFFF));
    std::string strLine;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '\r' && i + 1 < strText.size() && strText[i + 1] == '\n')
            continue;
        strLine += strText[i] == '\r' || strText[i] == '\n' ? ' ' : strText[i];
    }
    std::printf("message %s\n", strLine.c_str());
    return 0;
}

// The icon group as the resource compiler stored it: a header of three words, then one entry a picture.
#pragma pack(push, 2)
struct IconGroupEntry {
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nID;
};
#pragma pack(pop)

int IconReport(const wchar_t* pszExe)
{
    HMODULE hModule = ::LoadLibraryExW(pszExe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!hModule)
        return 1;
    int nStatus = 1;
    HRSRC hGroup = ::FindResourceW(hModule, MAKEINTRESOURCEW(128), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    const auto* pData = hGroup ? static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hGroup))) : nullptr;
    if (pData && ::SizeofResource(hModule, hGroup) >= 6) {
        WORD nCount = 0;
        std::memcpy(&nCount, pData + 4, sizeof nCount);
        if (::SizeofResource(hModule, hGroup) >= 6 + nCount * sizeof(IconGroupEntry)) {
            for (WORD n = 0; n < nCount; ++n) {
                IconGroupEntry entry{};
                std::memcpy(&entry, pData + 6 + n * sizeof entry, sizeof entry);
                const int nWidth = entry.bWidth ? entry.bWidth : 256;
                const int nHeight = entry.bHeight ? entry.bHeight : 256;
                // The picture as the system loads it for that size: the size it comes out at.
                BITMAP bm{};
                ICONINFO info{};
                HICON hIcon = static_cast<HICON>(
                    ::LoadImageW(hModule, MAKEINTRESOURCEW(128), IMAGE_ICON, nWidth, nHeight, LR_DEFAULTCOLOR));
                if (hIcon && ::GetIconInfo(hIcon, &info)) {
                    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
                    if (info.hbmColor)
                        ::DeleteObject(info.hbmColor);
                    ::DeleteObject(info.hbmMask);
                }
                if (hIcon)
                    ::DestroyIcon(hIcon);
                std::printf("picture %d %d %d loads %d %d\n", nWidth, nHeight, entry.wBitCount,
                            static_cast<int>(bm.bmWidth), static_cast<int>(bm.bmHeight));
            }
            nStatus = 0;
        }
    }
    ::FreeLibrary(hModule);
    return nStatus;
}

int Hold(const wchar_t* pszPath)
{
    HANDLE hFile = ::CreateFileW(pszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 1;
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    ::CloseHandle(hFile);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    // Aware of each monitor's scale where the system knows it, so that nothing it reads is scaled for it.
    using SET_AWARENESS = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (const auto pSetAwareness = reinterpret_cast<SET_AWARENESS>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext"))))
        pSetAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::wstring strWhat = argc > 1 ? argv[1] : L"";
    int nStatus = 2;
    if (strWhat == L"frame")
        nStatus = Frame();
    else if (strWhat == L"board")
        nStatus = BoardReport();
    else if (strWhat == L"dialog" && argc > 2)
        nStatus = DialogReport(argv[2]);
    else if (strWhat == L"message")
        nStatus = MessageReport();
    else if (strWhat == L"dialogs")
        nStatus = DialogsReport();
    else if (strWhat == L"button" && argc > 2)
        nStatus = ButtonReport(_wtoi(argv[2]));
    else if (strWhat == L"menu")
        nStatus = MenuReport();
    else if (strWhat == L"focus")
        nStatus = FocusReport();
    else if (strWhat == L"icon" && argc > 2)
        nStatus = IconReport(argv[2]);
    else if (strWhat == L"hold" && argc > 2)
        nStatus = Hold(argv[2]);
    else
        std::fprintf(
            stderr,
            "usage: pommlet_probe frame | board | dialog CAPTION | dialogs | button ID | message | menu | focus | "
            "icon EXE | hold FILE\n");
    std::fflush(stdout);
    ::CoUninitialize();
    return nStatus;
}
