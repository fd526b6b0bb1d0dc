// pommlet_probe_menu.dll: the probe's hands inside the program. The system keeps a menu in the process that
// made it, so another process cannot read its items; a screen reader reads them from a hook that runs in
// the program. The probe hooks the thread of the open menu's window (#32768) with ProbeMenuHook and sends
// that window the message "PommletProbeMenu"; the hook, running in that thread, writes the menu's items
// into the probe's shared memory "PommletProbeMenu": one "item TEXT|on" or "item TEXT|off" a line, in
// order, separators left out, TEXT without its & and without the shortcut after a tab.
#include "WinSystem.h"

namespace {

constexpr DWORD MENU_TEXT_SIZE = 4096;

// Appends the UTF-8 of psz to the buffer at *pn, as far as it fits.
void Append(char* pBuffer, DWORD& n, const wchar_t* psz)
{
    const int nLength = ::WideCharToMultiByte(CP_UTF8, 0, psz, -1, pBuffer + n,
                                              static_cast<int>(MENU_TEXT_SIZE - 1 - n), nullptr, nullptr);
    if (nLength > 0)
        n += static_cast<DWORD>(nLength - 1);
}

void WriteMenu(HWND hPopup)
{
    HANDLE hMapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"PommletProbeMenu");
    if (!hMapping)
        return;
    auto* pBuffer = static_cast<char*>(::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, MENU_TEXT_SIZE));
    if (pBuffer) {
        DWORD n = 0;
        // MN_GETHMENU: the menu the popup window shows.
        auto hMenu = reinterpret_cast<HMENU>(::SendMessageW(hPopup, 0x01E1, 0, 0));
        const int nCount = hMenu ? ::GetMenuItemCount(hMenu) : -1;
        for (int i = 0; i < nCount; ++i) {
            wchar_t szText[256] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = szText;
            info.cch = 255;
            if (!::GetMenuItemInfoW(hMenu, static_cast<UINT>(i), TRUE, &info) || (info.fType & MFT_SEPARATOR))
                continue;
            // The text as the player reads it: "&&" is one "&", a single "&" only marks the access key.
            wchar_t szShown[256] = {};
            int k = 0;
            for (const wchar_t* p = szText; *p && *p != L'\t' && k < 255; ++p) {
                if (*p == L'&') {
                    if (p[1] != L'&')
                        continue;
                    ++p;
                }
                szShown[k++] = *p;
            }
            Append(pBuffer, n, L"item ");
            Append(pBuffer, n, szShown);
            Append(pBuffer, n, (info.fState & MFS_GRAYED) ? L"|off\n" : L"|on\n");
        }
        if (nCount < 0)
            Append(pBuffer, n, L"no menu\n");
        pBuffer[n] = '\0';
        ::UnmapViewOfFile(pBuffer);
    }
    ::CloseHandle(hMapping);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK ProbeMenuHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    static const UINT nAsk = ::RegisterWindowMessageW(L"PommletProbeMenu");
    const auto* pMsg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && pMsg && pMsg->message == nAsk)
        WriteMenu(pMsg->hwnd);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}
