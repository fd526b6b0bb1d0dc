// Small helpers of the Windows front end: text conversions, system messages, dialog placement.
#include "WinUtil.h"

std::wstring Widen(const std::string& str)
{
    if (str.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, str.data(), static_cast<int>(str.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& str)
{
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
    const int x = (rcOwner.left + rcOwner.right) / 2 - (rc.right - rc.left) / 2;
    const int y = (rcOwner.top + rcOwner.bottom) / 2 - (rc.bottom - rc.top) / 2;
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring LoadStringText(UINT nId)
{
    const wchar_t* pszText = nullptr;
    const int n = ::LoadStringW(::GetModuleHandleW(nullptr), nId, reinterpret_cast<wchar_t*>(&pszText), 0);
    return n > 0 ? std::wstring(pszText, static_cast<size_t>(n)) : std::wstring();
}
