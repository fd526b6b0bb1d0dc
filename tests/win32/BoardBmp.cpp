// board_bmp FOLDER ROTATION:PRESENT:SELECTED...: for each position, the board as the Windows program shows it
// (the real main window, its own paint, buttons included) in FOLDER/ROTATION-PRESENT-SELECTED.bmp, read
// back from the screen. PRESENT and SELECTED have one bit per piece, bit 5 * stack + slot, as board_png's.
#include "BoardPosition.h"
#include "DovetarnApp.h"

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Starts the application once, then for each position argument sets the pieces on the live view,
// forces a repaint and copies the board window's pixels into a memory bitmap, written out behind a
// hand-built header. The byte writers append to one growing vector, so the order of their calls is
// the file's layout. The repaint must come before the copy, which takes what the window shows at
// that moment. A bad position or failed write ends the run with a non-zero status, and files
// already written stay.
void Put16(std::vector<uint8_t>& out, uint32_t n)
{
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
}

// Low half first, so the bytes come out little-endian: 0x00010036 is stored as 36 00 01 00.
void Put32(std::vector<uint8_t>& out, uint32_t n)
{
    Put16(out, n & 0xFFFF);
    Put16(out, n >> 16);
}

// The window's client area as a 24-bit bottom-up .bmp file.
bool WriteWindowBmp(HWND hWnd, const std::wstring& strFile)
{
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    const int w = rc.right;
    const int h = rc.bottom;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    // A positive height makes the rows bottom-up, the order the file needs, so the bits can be
    // copied without flipping.
    bmi.bmiHeader.biHeight = h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hWindow = ::GetDC(hWnd);
    HBITMAP hSection = ::CreateDIBSection(hWindow, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hMem = ::CreateCompatibleDC(hWindow);
    HGDIOBJ hOld = ::SelectObject(hMem, hSection);
    ::BitBlt(hMem, 0, 0, w, h, hWindow, 0, 0, SRCCOPY);
    ::GdiFlush();
    // Rows are padded to a multiple of 4 bytes: for w = 5, 15 + 3 = 18 is cut down to 16.
    const uint32_t nStride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t nImage = nStride * static_cast<uint32_t>(h);
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, so it is also the pixel offset
    // below.
    Put32(out, 54 + nImage);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, nImage);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The bits belong to the section and must be copied before DeleteObject frees it.
    const auto* pFrom = static_cast<const uint8_t*>(pBits);
    out.insert(out.end(), pFrom, pFrom + nImage);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hSection);
    ::ReleaseDC(hWnd, hWindow);
    std::ofstream file(strFile.c_str(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: board_bmp FOLDER ROTATION:PRESENT:SELECTED...\n");
        return 2;
    }
    CDovetarnApp app;
    if (!app.InitInstance())
        return 1;
    CDovetarnView& view = *app.GetView();
    for (int i = 2; i < argc; ++i) {
        unsigned nRotation = 0;
        unsigned nPresent = 0;
        unsigned nSelected = 0;
        if (std::swscanf(argv[i], L"%u:%u:%u", &nRotation, &nPresent, &nSelected) != 3) {
            std::fprintf(stderr, "board_bmp: not a position\n");
            return 2;
        }
        // Rotations wrap, so 4 becomes 1, and the file name uses the wrapped value too.
        if (!SetBoardPosition(view, static_cast<int32_t>(nRotation % 3), nPresent, nSelected))
            return 1;
        ::RedrawWindow(view.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const std::wstring strFile = std::wstring(argv[1]) + L"\\" + std::to_wstring(nRotation % 3) + L"-" +
                                     std::to_wstring(nPresent) + L"-" + std::to_wstring(nSelected) + L".bmp";
        if (!WriteWindowBmp(view.GetBoardHwnd(), strFile)) {
            std::fprintf(stderr, "board_bmp: cannot write a file\n");
            return 1;
        }
    }
    ::DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
    return 0;
}
