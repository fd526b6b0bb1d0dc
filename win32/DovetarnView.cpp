// The board form and the board window on Windows: painting through the GDI wrappers, mouse, keys, timer,
// the buttons, the dialogs, message boxes and the screen readers' view of the board.
#include "DovetarnView.h"

#include "BoardAccessible.h"
#include "Strings.h"
#include "WinUtil.h"

#include <commdlg.h>
#include <windowsx.h>

bool LoadPictureResource(CBitmap& bitmap, int nIDResource)
{
    // The resource is an 8-bit picture; the board draws it as a 32-bit one, the same on any display.
    HANDLE hImage = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(nIDResource), IMAGE_BITMAP, 0, 0,
                                 LR_CREATEDIBSECTION);
    if (!hImage)
        return false;
    CBitmap picture;
    picture.Attach(static_cast<HBITMAP>(hImage));
    const int w = picture.Width();
    const int h = picture.Height();
    if (!bitmap.CreateBitmap(w, h, 1, 32, nullptr))
        return false;
    CDC dcFrom;
    CDC dcTo;
    dcFrom.CreateCompatibleDC(nullptr);
    dcTo.CreateCompatibleDC(nullptr);
    CBitmap* pOldFrom = dcFrom.SelectObject(&picture);
    CBitmap* pOldTo = dcTo.SelectObject(&bitmap);
    dcTo.BitBlt(0, 0, w, h, &dcFrom, 0, 0, SRCCOPY);
    dcTo.SelectObject(pOldTo);
    dcFrom.SelectObject(pOldFrom);
    return true;
}

CDovetarnView::CDovetarnView(std::unique_ptr<CSettingsStore> pStore, unsigned nSeed)
    : CBoardView(std::move(pStore), LoadPictureResource, nSeed)
{
    m_dlgOption.SetSpeed(GetSpeed());
}

CDovetarnView::~CDovetarnView()
{
    if (m_pAccessible) {
        m_pAccessible->Disconnect();
        m_pAccessible->Release();
    }
    if (m_hForm)
        ::DestroyWindow(m_hForm);
}

bool CDovetarnView::Create(HWND hParent)
{
    const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (!::GetClassInfoExW(hInstance, BOARD_WINDOW_CLASS, &wc)) {
        wc.lpfnWndProc = BoardProc;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
        wc.lpszClassName = BOARD_WINDOW_CLASS;
        if (!::RegisterClassExW(&wc))
            return false;
    }
    m_hForm = ::CreateDialogParamW(hInstance, MAKEINTRESOURCEW(IDD_BOARD_FORM), hParent, FormProc,
                                   reinterpret_cast<LPARAM>(this));
    if (!m_hForm || !m_hBoard)
        return false;
    ::ShowWindow(m_hForm, SW_SHOW);
    m_pAccessible = new CBoardAccessible(*this, m_hBoard);
    return true;
}

void CDovetarnView::OnInitialUpdate(int nClientWidth)
{
    SetUpBoard(nClientWidth);
    ::SetFocus(m_hBoard);
}

bool CDovetarnView::PreTranslateMessage(MSG* pMsg)
{
    return m_hForm && ::IsDialogMessageW(m_hForm, pMsg);
}

bool CDovetarnView::DoOptionDialog(int32_t& nSpeed)
{
    m_dlgOption.SetSpeed(nSpeed);
    if (m_dlgOption.DoModal(::GetAncestor(m_hForm, GA_ROOT)) != IDOK)
        return false;
    nSpeed = m_dlgOption.GetSpeed();
    return true;
}

bool CDovetarnView::DoResultsDialog(uint32_t& nComputerWins, uint32_t& nHumanWins, bool& bCleared)
{
    m_dlgResults.SetResults(nComputerWins, nHumanWins);
    if (m_dlgResults.DoModal(::GetAncestor(m_hForm, GA_ROOT)) != IDOK)
        return false;
    m_dlgResults.GetResults(nComputerWins, nHumanWins);
    bCleared = m_dlgResults.WasCleared();
    return true;
}

bool CDovetarnView::OnFilePrint(bool bDirect, const wchar_t* pszDocName, const wchar_t* pszPrinter)
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = ::GetAncestor(m_hForm, GA_ROOT);
    pd.Flags =
        PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | (bDirect ? PD_RETURNDEFAULT : 0);
    pd.nCopies = 1;
    if (bDirect && pszPrinter)
        pd.hDC = ::CreateDCW(L"WINSPOOL", pszPrinter, nullptr, nullptr);
    else if (!::PrintDlgW(&pd))
        pd.hDC = nullptr;
    if (!pd.hDC) {
        if (pd.hDevMode)
            ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames)
            ::GlobalFree(pd.hDevNames);
        return false;
    }
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = pszDocName;
    bool bPrinted = false;
    if (::StartDocW(pd.hDC, &doc) > 0) {
        if (::StartPage(pd.hDC) > 0) {
            // The page is prepared as the screen is, and nothing more is drawn on it.
            CDC dc;
            dc.Attach(pd.hDC);
            OnPrepareDC(&dc);
            dc.Detach();
            bPrinted = ::EndPage(pd.hDC) > 0;
        }
        if (bPrinted)
            bPrinted = ::EndDoc(pd.hDC) > 0;
        else
            ::AbortDoc(pd.hDC);
    }
    ::DeleteDC(pd.hDC);
    if (pd.hDevMode)
        ::GlobalFree(pd.hDevMode);
    if (pd.hDevNames)
        ::GlobalFree(pd.hDevNames);
    return bPrinted;
}

// ---- CTurnHost and the board's hooks.

bool CDovetarnView::StartTicks(uint32_t nPeriodMs)
{
    return ::SetTimer(m_hBoard, 1, nPeriodMs, nullptr) != 0;
}

void CDovetarnView::StopTicks()
{
    if (m_hBoard)
        ::KillTimer(m_hBoard, 1);
}

void CDovetarnView::WarningBeep()
{
    ::MessageBeep(MB_ICONEXCLAMATION);
}

CSize CDovetarnView::GetClientSize() const
{
    RECT rc{};
    if (m_hBoard)
        ::GetClientRect(m_hBoard, &rc);
    return {rc.right, rc.bottom};
}

void CDovetarnView::InvalidateBoard(const CRect* pRect)
{
    if (!m_hBoard)
        return;
    if (pRect) {
        const RECT rc{pRect->left, pRect->top, pRect->right, pRect->bottom};
        ::InvalidateRect(m_hBoard, &rc, FALSE);
    } else {
        ::InvalidateRect(m_hBoard, nullptr, FALSE);
    }
}

void CDovetarnView::EnableButton(int nId, bool bEnable)
{
    HWND hButton = ::GetDlgItem(m_hForm, nId);
    // A button that goes grey while it has the focus hands it to the board, so the keys keep working.
    if (!bEnable && ::GetFocus() == hButton)
        ::SetFocus(m_hBoard);
    ::EnableWindow(hButton, bEnable ? TRUE : FALSE);
}

void CDovetarnView::DoMessageBox(const std::string& strText, bool bWarning)
{
    ::MessageBoxW(::GetAncestor(m_hForm, GA_ROOT), Widen(strText).c_str(), Widen(STR_APP_TITLE).c_str(),
                  MB_OK | (bWarning ? MB_ICONEXCLAMATION : 0));
}

bool CDovetarnView::HasBoardFocus() const
{
    return m_hBoard && ::GetFocus() == m_hBoard;
}

void CDovetarnView::QueueBoardChange()
{
    ::PostMessageW(m_hBoard, WM_NOTE_BOARD_CHANGE, 0, 0);
}

void CDovetarnView::OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot)
{
    if (m_pAccessible)
        m_pAccessible->OnBoardEvent(nEvent, nStack, nSlot);
}

// ---- The windows.

INT_PTR CALLBACK CDovetarnView::FormProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<CDovetarnView*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    switch (nMsg) {
    case WM_INITDIALOG: {
        pThis = reinterpret_cast<CDovetarnView*>(lParam);
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        pThis->m_hForm = hWnd;
        // The board covers the form under its buttons: last in the tab order, so Tab goes from the board
        // through the buttons and back; the buttons paint over it.
        ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
        RECT rc{};
        ::GetClientRect(hWnd, &rc);
        pThis->m_sizeForm = {rc.right, rc.bottom};
        pThis->m_hBoard =
            ::CreateWindowExW(0, BOARD_WINDOW_CLASS, L"Board", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0,
                              0, rc.right, rc.bottom, hWnd, nullptr, ::GetModuleHandleW(nullptr), pThis);
        ::SetWindowPos(pThis->m_hBoard, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return FALSE;
    }
    case WM_COMMAND:
        if (pThis && HIWORD(wParam) == BN_CLICKED)
            pThis->OnCommand(LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK CDovetarnView::BoardProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCREATE) {
        const auto* pCreate = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    auto* pThis = reinterpret_cast<CDovetarnView*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pThis || !pThis->m_hBoard)
        return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return pThis->OnBoardMessage(nMsg, wParam, lParam);
}

LRESULT CDovetarnView::OnBoardMessage(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Every paint fills the background itself.
        return 1;
    case WM_LBUTTONDOWN:
        ::SetFocus(m_hBoard);
        ShowCursor(false);
        OnLButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        ::SetFocus(m_hBoard);
        ShowCursor(false);
        OnRButtonDown();
        return 0;
    case WM_TIMER:
        OnTimer();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_GETDLGCODE: {
        // The arrows, Space and Return are the board's; Tab and Esc stay the form's.
        const auto* pMsg = reinterpret_cast<const MSG*>(lParam);
        LRESULT nCode = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
            nCode |= DLGC_WANTMESSAGE;
        return nCode;
    }
    case WM_SETFOCUS:
        OnBoardFocus(true);
        return 0;
    case WM_KILLFOCUS:
        OnBoardFocus(false);
        return 0;
    case WM_NOTE_BOARD_CHANGE:
        NoteQueuedChange();
        return 0;
    case WM_GETOBJECT:
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT) && m_pAccessible)
            return ::LresultFromObject(__uuidof(IAccessible), wParam, m_pAccessible);
        break;
    case WM_DESTROY:
        StopTicks();
        break;
    default:
        break;
    }
    return ::DefWindowProcW(m_hBoard, nMsg, wParam, lParam);
}

void CDovetarnView::OnKeyDown(UINT nKey)
{
    switch (nKey) {
    case VK_UP:
        OnBoardKey(BOARD_KEY_UP);
        break;
    case VK_DOWN:
        OnBoardKey(BOARD_KEY_DOWN);
        break;
    case VK_LEFT:
        OnBoardKey(BOARD_KEY_LEFT);
        break;
    case VK_RIGHT:
        OnBoardKey(BOARD_KEY_RIGHT);
        break;
    case VK_HOME:
        OnBoardKey(BOARD_KEY_HOME);
        break;
    case VK_END:
        OnBoardKey(BOARD_KEY_END);
        break;
    case VK_SPACE:
        OnBoardKey(BOARD_KEY_SELECT);
        break;
    case VK_RETURN:
        OnBoardKey(BOARD_KEY_TAKE);
        break;
    default:
        break;
    }
}

void CDovetarnView::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hBoard, &ps);
    // The whole board is composed off screen and copied once, so a half-drawn board never shows.
    const CBitmap& back = PaintBackBuffer();
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, back.GetSafeHandle());
    ::BitBlt(hDC, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, hMem, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::EndPaint(m_hBoard, &ps);
}
