// Small helpers of the Windows front end: text conversions, system messages, dialog placement, the display's
// scale.
#include "WinUtil.h"

// Wraps Win32 calls whose results need a second step: measuring before converting, freeing a
// system buffer, or falling back where a function is absent. The text helpers convert between
// UTF-8 inside the program and UTF-16 at the system's edge. The scale helpers build on one
// another: WindowDpi falls back to SystemDpi, and CreateStatusFont uses SystemDpi to rescale a
// font when the system cannot give metrics for a chosen scale. User32Function supplies the newer
// functions, each looked up once and kept in a static.
std::wstring Widen(const std::string& str)
{
    if (str.empty())
        return {};
    // The first call only measures. The length is passed explicitly, so no terminator is counted:
    // the two UTF-8 bytes of "é" give n = 1.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& str)
{
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (str.empty())
        return {};
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string SystemErrorText(DWORD nError)
{
    wchar_t* pszText = nullptr;
    // With ALLOCATE_BUFFER the system makes the buffer and stores its address through the pointer
    // argument, hence the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1
    // alone, as no arguments are given for them.
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, nError, 0, reinterpret_cast<wchar_t*>(&pszText), 0, nullptr);
    std::wstring str = n ? std::wstring(pszText, n) : L"error " + std::to_wstring(nError);
    if (pszText)
        ::LocalFree(pszText);
    while (!str.empty() && (str.back() == L'\n' || str.back() == L'\r' || str.back() == L' '))
        str.pop_back();
    return Narrow(str);
}

void CenterOverOwner(HWND hWnd)
{
    HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    RECT rcOwner{};
    if (hOwner)
        ::GetWindowRect(hOwner, &rcOwner);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcOwner, 0);
    RECT rc{};
    ::GetWindowRect(hWnd, &rc);
    // Midpoint less half the dialog's width: an owner from 100 to 900 and a dialog 300 wide give
    // 500 - 150 = 350.
    const int x = (rcOwner.left + rcOwner.right) / 2 - (rc.right - rc.left) / 2;
    const int y = (rcOwner.top + rcOwner.bottom) / 2 - (rc.bottom - rc.top) / 2;
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring LoadStringText(UINT nId)
{
    const wchar_t* pszText = nullptr;
    // A buffer size of 0 makes LoadStringW return a read-only pointer into the resource itself.
    // That text need not end in a null, so the copy below relies on n.
    const int n = ::LoadStringW(::GetModuleHandleW(nullptr), nId, reinterpret_cast<wchar_t*>(&pszText), 0);
    return n > 0 ? std::wstring(pszText, static_cast<size_t>(n)) : std::wstring();
}

namespace {

// A function of user32 that older Windows lack, looked up as the program runs so that it starts on them too.
template <typename FUNCTION>
FUNCTION User32Function(const char* pszName)
{
    const HMODULE hUser = ::GetModuleHandleW(L"user32.dll");
    return hUser ? reinterpret_cast<FUNCTION>(reinterpret_cast<void*>(::GetProcAddress(hUser, pszName))) : nullptr;
}

} // namespace

UINT SystemDpi()
{
    HDC hDC = ::GetDC(nullptr);
    const int nDpi = hDC ? ::GetDeviceCaps(hDC, LOGPIXELSX) : 0;
    if (hDC)
        ::ReleaseDC(nullptr, hDC);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT WindowDpi(HWND hWnd)
{
    using GET_DPI_FOR_WINDOW = UINT(WINAPI*)(HWND);
    static const auto pGetDpiForWindow = User32Function<GET_DPI_FOR_WINDOW>("GetDpiForWindow");
    // 0 stands for both a missing function and a failed call, so either leads to the system's
    // value.
    const UINT nDpi = pGetDpiForWindow && hWnd ? pGetDpiForWindow(hWnd) : 0;
    return nDpi > 0 ? nDpi : SystemDpi();
}

int ScaleForDpi(int nPixels, UINT nDpi)
{
    // MulDiv rounds to the nearest and keeps a 64-bit product: 5 pixels at 120 give 6.25, so 6.
    return ::MulDiv(nPixels, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI);
}

void KeepDialogLayoutOnDpiChange(HWND hDlg)
{
    using SET_BEHAVIOR = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto pSetBehavior = User32Function<SET_BEHAVIOR>("SetDialogDpiChangeBehavior");
    if (pSetBehavior)
        pSetBehavior(hDlg, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

HFONT CreateStatusFont(UINT nDpi)
{
    using SPI_FOR_DPI = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto pSystemParametersInfoForDpi = User32Function<SPI_FOR_DPI>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW ncm{};
    // The system checks this size before it fills the structure.
    ncm.cbSize = sizeof ncm;
    if (pSystemParametersInfoForDpi) {
        if (!pSystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0, nDpi))
            return nullptr;
    } else {
        // The system's metrics are for its own scale: taken to nDpi.
        if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0))
            return nullptr;
        // Scaling keeps the sign, which matters because a negative height means character height:
        // -12 at 96 becomes -18 at 144.
        ncm.lfStatusFont.lfHeight =
            ::MulDiv(ncm.lfStatusFont.lfHeight, static_cast<int>(nDpi), static_cast<int>(SystemDpi()));
    }
    return ::CreateFontIndirectW(&ncm.lfStatusFont);
}
