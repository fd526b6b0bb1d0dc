// The board form and the board window on Windows: painting through the GDI wrappers, mouse, keys, timer,
// the buttons, the dialogs, message boxes and the screen readers' view of the board.
#include "DovetarnView.h"

#include "BoardAccessible.h"
#include "DialogTemplates.h"
#include "DialogUnits.h"
#include "Strings.h"
#include "WinUtil.h"

#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// a / b rounded down, also for points left of or above the board.
LONG FloorDiv(LONG a, int b)
{
    // Plain division rounds toward zero, which would count a point just left of the board as
    // column 0. With b = 2, a = -1 gives -((1 + 1) / 2) = -1, where -1 / 2 would give 0. b must be
    // positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Screen pixels for each board pixel at nDpi: a whole number, so that every board pixel shows as a square.
int BoardScale(UINT nDpi)
{
    // 96 and 144 dots per inch give 1, 192 gives 2. The lower bound of 1 matters because
    // WindowToBoard divides by the scale.
    return std::max<int>(1, static_cast<int>(nDpi) / USER_DEFAULT_SCREEN_DPI);
}

} // namespace

// Handed to CBoardView as its picture loader. Returns false when the resource cannot be loaded or
// the 32-bit bitmap cannot be made; otherwise the picture is copied through two memory DCs, and
// GDI converts the colours.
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
    // GDI lets a bitmap be selected into one DC at a time, so both are taken out again before the
    // caller uses the result.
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
    // The view gives up the reference the object was created with. A reader's own references may
    // keep the object alive after that, so its pointer to this view is cleared first.
    if (m_pAccessible) {
        m_pAccessible->Disconnect();
        m_pAccessible->Release();
    }
    if (m_hForm)
        ::DestroyWindow(m_hForm);
    // The buttons draw with this font while they exist, so it is deleted after the form.
    if (m_hFormFont)
        ::DeleteObject(m_hFormFont);
}

bool CDovetarnView::Create(HWND hParent)
{
    const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The window class is registered once per process; a later view finds it and goes straight to
    // creating its form.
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
    // CreateDialogParamW sends WM_INITDIALOG before it returns, and FormProc creates the board
    // window there, so both handles can be tested here.
    if (!m_hForm || !m_hBoard)
        return false;
    ::ShowWindow(m_hForm, SW_SHOW);
    // Created with a count of one, which the view holds until its destructor. Until this line
    // WM_GETOBJECT gets the default answer and board events are not passed on.
    m_pAccessible = new CBoardAccessible(*this, m_hBoard);
    return true;
}

void CDovetarnView::OnInitialUpdate(int nClientWidth)
{
    // The client width comes in screen pixels and SetUpBoard is given board pixels: 500 at scale 2
    // becomes 250, capped at the board's own width. The scale is the one PlaceBoard chose, so
    // Create has to come first.
    SetUpBoard(std::min<int>(nClientWidth / m_nScale, GetClientSize().cx));
    ::SetFocus(m_hBoard);
}

// Rescales the remembered layout, then derives the form's size, the buttons' places and the
// board's scale from it, in that order, as each step reads what the one before it stored. A zero
// is ignored, since the stored value is the divisor at the next change.
void CDovetarnView::OnDpiChanged(UINT nDpi)
{
    if (!m_hForm || nDpi == m_nDpi || nDpi == 0)
        return;
    // From 96 to 144 dots per inch, 40 becomes 60. Negative numbers keep their sign, as a font
    // height needs: -12 becomes -18.
    const auto Scale = [nDpi, nOld = m_nDpi](LONG n) {
        return ::MulDiv(n, static_cast<int>(nDpi), static_cast<int>(nOld));
    };
    // The buttons' font made for the new scale from the one they have.
    HFONT hFont = nullptr;
    // If the form's font cannot be read in full, hFont stays null and the buttons keep the font
    // they have; the layout is still rescaled.
    LOGFONTW lf{};
    if (auto* hOld = reinterpret_cast<HFONT>(::SendMessageW(m_hForm, WM_GETFONT, 0, 0));
        hOld && ::GetObjectW(hOld, sizeof lf, &lf) == sizeof lf) {
        lf.lfHeight = Scale(lf.lfHeight);
        hFont = ::CreateFontIndirectW(&lf);
    }
    for (auto& [hButton, rc] : m_laidOutButtons) {
        rc = {Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)};
        if (hFont)
            ::SendMessageW(hButton, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
    }
    if (hFont) {
        ::SendMessageW(m_hForm, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        // Windows keep the font's handle, not a copy, so the old font goes after the buttons and
        // the form have the new one. m_hFormFont is set from fonts made here, so the dialog's
        // original font is not deleted by this.
        if (m_hFormFont)
            ::DeleteObject(m_hFormFont);
        m_hFormFont = hFont;
    }
    m_sizeLaidOut = {Scale(m_sizeLaidOut.cx), Scale(m_sizeLaidOut.cy)};
    m_nDpi = nDpi;
    // FormSizeForDpi reads both m_nDpi and m_sizeLaidOut, so both are updated before it is called.
    m_sizeForm = FormSizeForDpi();
    ::SetWindowPos(m_hForm, nullptr, 0, 0, m_sizeForm.cx, m_sizeForm.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayOutButtons();
    ::MoveWindow(m_hBoard, 0, 0, m_sizeForm.cx, m_sizeForm.cy, TRUE);
    // WM_SIZE places the board too, but it is not sent when the window's size stays the same, and
    // the scale may have changed all the same.
    PlaceBoard();
    ::InvalidateRect(m_hBoard, nullptr, FALSE);
}

RECT CDovetarnView::BoardToWindow(const CRect& rc) const
{
    // With the origin at (10, 5) and scale 2, the board rectangle 3, 4, 5, 6 becomes 16, 13, 20,
    // 17. Right and bottom stay exclusive.
    return {m_ptOrigin.x + rc.left * m_nScale, m_ptOrigin.y + rc.top * m_nScale, m_ptOrigin.x + rc.right * m_nScale,
            m_ptOrigin.y + rc.bottom * m_nScale};
}

POINT CDovetarnView::WindowToBoard(POINT pt) const
{
    // The inverse of BoardToWindow for a point: with the origin at 10 and scale 2, x = 16 and x =
    // 17 both give 3, and x = 9 gives -1. The result is not clamped, so callers must expect points
    // off the board.
    return {FloorDiv(pt.x - m_ptOrigin.x, m_nScale), FloorDiv(pt.y - m_ptOrigin.y, m_nScale)};
}

SIZE CDovetarnView::FormSizeForDpi() const
{
    // The template's pixels follow the dialog font, which need not grow as fast as the display's scale (a
    // bitmap font has only some sizes); the board then takes a little more room than the template.
    const CSize size = GetClientSize();
    const int nScale = BoardScale(m_nDpi);
    // Each side is the larger of the two needs: a form laid out 580 wide with a board of 300 at
    // scale 2 becomes 600 wide.
    return {std::max<LONG>(m_sizeLaidOut.cx, size.cx * nScale), std::max<LONG>(m_sizeLaidOut.cy, size.cy * nScale)};
}

// Spreads the buttons over the form's actual size but keeps the size of each: when a form laid out
// 580 wide is 600 wide, a button at 290 moves to 300. It works from the remembered rectangles, so
// repeated calls do not add up.
void CDovetarnView::LayOutButtons() const
{
    for (const auto& [hButton, rc] : m_laidOutButtons) {
        const int x = ::MulDiv(rc.left, m_sizeForm.cx, std::max<LONG>(m_sizeLaidOut.cx, 1));
        const int y = ::MulDiv(rc.top, m_sizeForm.cy, std::max<LONG>(m_sizeLaidOut.cy, 1));
        ::MoveWindow(hButton, x, y, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    }
}

void CDovetarnView::PlaceBoard()
{
    RECT rc{};
    ::GetClientRect(m_hBoard, &rc);
    const CSize size = GetClientSize();
    // The form holds the board at its scale; one step less where the window could not.
    m_nScale = BoardScale(WindowDpi(m_hBoard));
    // A board of 300 by 200 at scale 2 does not fit a window of 500 by 420, so the scale drops to
    // 1 and the origin becomes (100, 110). The loop stops at 1 even if the board still does not
    // fit; the origin can then be negative.
    while (m_nScale > 1 && (size.cx * m_nScale > rc.right || size.cy * m_nScale > rc.bottom))
        --m_nScale;
    m_ptOrigin = {(rc.right - size.cx * m_nScale) / 2, (rc.bottom - size.cy * m_nScale) / 2};
}

bool CDovetarnView::PreTranslateMessage(MSG* pMsg)
{
    // True means the dialog manager has already handled and dispatched the message, so the message
    // loop must not dispatch it again.
    return m_hForm && ::IsDialogMessageW(m_hForm, pMsg);
}

bool CDovetarnView::DoOptionDialog(int32_t& nSpeed)
{
    // The dialog object lives on between calls, so the speed is set each time; a choice made
    // before a Cancel does not come back. nSpeed is changed on OK alone.
    m_dlgOption.SetSpeed(nSpeed);
    if (m_dlgOption.DoModal(::GetAncestor(m_hForm, GA_ROOT)) != IDOK)
        return false;
    nSpeed = m_dlgOption.GetSpeed();
    return true;
}

bool CDovetarnView::DoResultsDialog(uint32_t& nComputerWins, uint32_t& nHumanWins, bool& bCleared)
{
    m_dlgResults.SetResults(nComputerWins, nHumanWins);
    // On Cancel none of the three arguments is written, so the caller has to give bCleared a value
    // beforehand.
    if (m_dlgResults.DoModal(::GetAncestor(m_hForm, GA_ROOT)) != IDOK)
        return false;
    m_dlgResults.GetResults(nComputerWins, nHumanWins);
    bCleared = m_dlgResults.WasCleared();
    return true;
}

// A direct print with a printer name opens that printer; a direct print without one takes the
// default printer and shows no dialog; otherwise the user chooses. False covers a cancelled dialog
// as well as a failed print.
bool CDovetarnView::OnFilePrint(bool bDirect, const wchar_t* pszDocName, const wchar_t* pszPrinter)
{
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = ::GetAncestor(m_hForm, GA_ROOT);
    pd.Flags =
        PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | (bDirect ? PD_RETURNDEFAULT : 0);
    pd.nCopies = 1;
    // PD_RETURNDEFAULT requires hDevMode and hDevNames to be null on entry, which the zeroed
    // structure provides.
    if (bDirect && pszPrinter)
        pd.hDC = ::CreateDCW(L"WINSPOOL", pszPrinter, nullptr, nullptr);
    else if (!::PrintDlgW(&pd))
        pd.hDC = nullptr;
    // What PrintDlgW allocates is the caller's to free, so both ways out of this method release
    // the two blocks.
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
            // The handle is taken back from the wrapper because EndPage, EndDoc and DeleteDC below
            // still need it.
            dc.Detach();
            bPrinted = ::EndPage(pd.hDC) > 0;
        }
        // The job counts as printed once EndDoc succeeds too; if the page failed, AbortDoc
        // discards the job.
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
    // Starting again while the timer runs replaces its period, as the window and the id are the
    // same. The ticks arrive as WM_TIMER.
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
    // The board is as large in its own pixels as its form is at 96 dots per inch, whatever the display's scale.
    static const CDialogTemplate* s_pForm = FindDialogTemplate(IDD_BOARD_FORM);
    // The template is looked up once and its dialog units are converted to pixels; without a
    // template the size is empty.
    return s_pForm ? CSize{DluToPixelX(s_pForm->cx), DluToPixelY(s_pForm->cy)} : CSize{};
}

void CDovetarnView::InvalidateBoard(const CRect* pRect)
{
    if (!m_hBoard)
        return;
    // pRect is in board pixels; null repaints the window with its margins. Nothing is erased,
    // since OnPaint covers the whole invalid area.
    if (pRect) {
        const RECT rc = BoardToWindow(*pRect);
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

// Posted rather than sent, so NoteQueuedChange runs from the message loop after the current
// handler has returned.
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
    // Null until WM_INITDIALOG has stored the view, hence the test under WM_COMMAND.
    auto* pThis = reinterpret_cast<CDovetarnView*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    switch (nMsg) {
    case WM_INITDIALOG: {
        pThis = reinterpret_cast<CDovetarnView*>(lParam);
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        pThis->m_hForm = hWnd;
        pThis->m_nDpi = WindowDpi(hWnd);
        // OnDpiChanged rescales the buttons and their font.
        KeepDialogLayoutOnDpiChange(hWnd);
        // The board covers the form under its buttons: last in the tab order, so Tab goes from the board
        // through the buttons and back; the buttons paint over it.
        ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
        RECT rc{};
        ::GetClientRect(hWnd, &rc);
        pThis->m_sizeLaidOut = {rc.right, rc.bottom};
        // Runs before the board window exists, so the list holds the template's controls and not
        // the board. Their screen rectangles are turned into form coordinates.
        for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
            RECT rcButton{};
            ::GetWindowRect(hChild, &rcButton);
            ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcButton), 2);
            pThis->m_laidOutButtons.emplace_back(hChild, rcButton);
        }
        pThis->m_sizeForm = pThis->FormSizeForDpi();
        rc.right = pThis->m_sizeForm.cx;
        rc.bottom = pThis->m_sizeForm.cy;
        ::SetWindowPos(hWnd, nullptr, 0, 0, rc.right, rc.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pThis->LayOutButtons();
        pThis->m_hBoard =
            ::CreateWindowExW(0, BOARD_WINDOW_CLASS, L"Board", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0,
                              0, rc.right, rc.bottom, hWnd, nullptr, ::GetModuleHandleW(nullptr), pThis);
        ::SetWindowPos(pThis->m_hBoard, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // The WM_SIZE sent during creation went to the default procedure, as m_hBoard was not yet
        // set, so the first placing is done here.
        if (pThis->m_hBoard)
            pThis->PlaceBoard();
        // FALSE keeps the dialog manager from choosing the focus; OnInitialUpdate gives it to the
        // board.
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
    // m_hBoard is set when CreateWindowExW returns. Messages sent before that take the default
    // path, because OnBoardMessage and what it calls work on m_hBoard.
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
    case WM_LBUTTONDOWN: {
        ::SetFocus(m_hBoard);
        ShowCursor(false);
        const POINT pt = WindowToBoard({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        OnLButtonDown(pt.x, pt.y);
        return 0;
    }
    case WM_SIZE:
        PlaceBoard();
        ::InvalidateRect(m_hBoard, nullptr, FALSE);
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
        // Without DLGC_WANTMESSAGE the dialog manager would use Return to press the default
        // button. pMsg is null when the question is about the control in general and not one
        // message.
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
        // Just the low 32 bits are compared, because the object id may or may not arrive
        // sign-extended in a 64-bit lParam. LresultFromObject takes its own reference, so the
        // view's stays.
        if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT) && m_pAccessible)
            return ::LresultFromObject(__uuidof(IAccessible), wParam, m_pAccessible);
        break;
    case WM_DESTROY:
        // Done while m_hBoard is still a valid window.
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
    // The whole board is composed off screen and copied once, so a half-drawn board never shows; each of its
    // pixels becomes a square of m_nScale screen pixels, copied, never smoothed.
    const CBitmap& back = PaintBackBuffer();
    FillAroundBoard(hDC);
    const CSize size = GetClientSize();
    // The invalid area is widened to whole board pixels, left and top rounded down, right and
    // bottom up. With the origin at 0 and scale 2, 3 to 7 becomes board pixels 1 to 4, copied to 2
    // to 8. Clamping to the board leaves an empty rectangle when the margin alone is invalid.
    const POINT ptFrom = WindowToBoard({ps.rcPaint.left, ps.rcPaint.top});
    const POINT ptTo = WindowToBoard({ps.rcPaint.right + m_nScale - 1, ps.rcPaint.bottom + m_nScale - 1});
    const CRect rcFrom{std::max<int32_t>(ptFrom.x, 0), std::max<int32_t>(ptFrom.y, 0),
                       std::min<int32_t>(ptTo.x, size.cx), std::min<int32_t>(ptTo.y, size.cy)};
    HDC hMem = ::CreateCompatibleDC(hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, back.GetSafeHandle());
    if (rcFrom.right > rcFrom.left && rcFrom.bottom > rcFrom.top) {
        const RECT rcTo = BoardToWindow(rcFrom);
        if (m_nScale == 1) {
            ::BitBlt(hDC, rcTo.left, rcTo.top, rcTo.right - rcTo.left, rcTo.bottom - rcTo.top, hMem, rcFrom.left,
                     rcFrom.top, SRCCOPY);
        } else {
            ::SetStretchBltMode(hDC, COLORONCOLOR);
            ::StretchBlt(hDC, rcTo.left, rcTo.top, rcTo.right - rcTo.left, rcTo.bottom - rcTo.top, hMem, rcFrom.left,
                         rcFrom.top, rcFrom.right - rcFrom.left, rcFrom.bottom - rcFrom.top, SRCCOPY);
        }
    }
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::EndPaint(m_hBoard, &ps);
}

void CDovetarnView::FillAroundBoard(HDC hDC) const
{
    RECT rcWindow{};
    ::GetClientRect(m_hBoard, &rcWindow);
    const CSize size = GetClientSize();
    const RECT rcBoard = BoardToWindow(CRect{0, 0, size.cx, size.cy});
    // The top and bottom strips span the window and the side strips just the board's height, so
    // none overlap or touch the board. For a board of 300 by 200 at (100, 110) in a window of 500
    // by 420, the top strip is 500 by 110 and the left one 100 by 200.
    const RECT strips[] = {
        {0, 0, rcWindow.right, rcBoard.top},
        {0, rcBoard.bottom, rcWindow.right, rcWindow.bottom},
        {0, rcBoard.top, rcBoard.left, rcBoard.bottom},
        {rcBoard.right, rcBoard.top, rcWindow.right, rcBoard.bottom},
    };
    ::SetDCBrushColor(hDC, m_crBackground);
    for (const RECT& rc : strips) {
        // A strip is empty, or inverted when the board is larger than the window, and is then
        // skipped. The stock brush takes the colour set on the DC and needs no deleting.
        if (rc.right > rc.left && rc.bottom > rc.top)
            ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    }
}
