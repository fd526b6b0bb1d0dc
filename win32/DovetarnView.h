// CDovetarnView on Windows: the board form (template 101) with its three buttons and, under them, the board
// window that paints the board, takes the mouse, the keys and the timer, and answers screen readers.
#pragma once

#include "BoardView.h"
#include "OptionDlg.h"
#include "ResultsDlg.h"
#include "WinSystem.h"

#include <memory>
#include <utility>
#include <vector>

class CBoardAccessible;

// The board window's class, for tests and screen-reader clients that look for it.
constexpr const wchar_t* BOARD_WINDOW_CLASS = L"12PommletBoard";
// Asks the board window to note the change an operation made, once that operation is over.
constexpr UINT WM_NOTE_BOARD_CHANGE = WM_APP + 1;

class CDovetarnView : public CBoardView {
public:
    CDovetarnView(std::unique_ptr<CSettingsStore> pStore, unsigned nSeed);
    ~CDovetarnView() override;

    // Creates the form from its template as a child of hParent, and the board window under its buttons.
    bool Create(HWND hParent);
    HWND GetSafeHwnd() const { return m_hForm; }
    HWND GetBoardHwnd() const { return m_hBoard; }
    // The form's size in pixels: as its template gives it, and at least the board's at its scale.
    SIZE GetFormSize() const { return m_sizeForm; }
    // Lays the board out for the main window's client width (in screen pixels; the board takes at most its own
    // width of it in board pixels) and sets up a game; the board takes the focus.
    void OnInitialUpdate(int nClientWidth);
    // The display's scale changed to nDpi: the form's buttons, their font and the board follow it.
    void OnDpiChanged(UINT nDpi);
    // Board pixels and the board window's screen pixels: the board is drawn at GetBoardScale() screen pixels
    // for each of its own, centred in the window.
    int GetBoardScale() const { return m_nScale; }
    RECT BoardToWindow(const CRect& rc) const;
    POINT WindowToBoard(POINT pt) const;
    // The Option and Results dialogs over the main window, modal; true for OK, with the values they leave.
    bool DoOptionDialog(int32_t& nSpeed);
    bool DoResultsDialog(uint32_t& nComputerWins, uint32_t& nHumanWins, bool& bCleared);
    // Ctrl+P: the print dialog (bDirect: none, the default printer), then one page carrying the board's
    // background as a rectangle of the client area's size in printer pixels. False when nothing was printed
    // (cancelled, no printer, or the printer failed); pszDocName names the print job. pszPrinter (bDirect
    // only): the printer of that name instead of the default one.
    bool OnFilePrint(bool bDirect, const wchar_t* pszDocName, const wchar_t* pszPrinter = nullptr);
    // The form's dialog navigation (Tab, Space and Return on the buttons); true when it took the message.
    bool PreTranslateMessage(MSG* pMsg);

    // CTurnHost: the window timer, the warning beep.
    bool StartTicks(uint32_t nPeriodMs) override;
    void StopTicks() override;
    void WarningBeep() override;

protected:
    CSize GetClientSize() const override;
    void InvalidateBoard(const CRect* pRect) override;
    void EnableButton(int nId, bool bEnable) override;
    void DoMessageBox(const std::string& strText, bool bWarning) override;
    bool HasBoardFocus() const override;
    void QueueBoardChange() override;
    void OnBoardEvent(BOARD_EVENT nEvent, int32_t nStack, int32_t nSlot) override;

private:
    static INT_PTR CALLBACK FormProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK BoardProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    LRESULT OnBoardMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnKeyDown(UINT nKey);
    // The form's size for its template's size in pixels (m_sizeLaidOut) at the display's scale m_nDpi: grown
    // where the board at that scale would not fit in it.
    SIZE FormSizeForDpi() const;
    // The buttons at their template's places, spread as much as the form grew beyond its template's size.
    void LayOutButtons() const;
    // The board's scale and place in its window, for the window's size and the display's scale now.
    void PlaceBoard();
    // Fills the window around the board with the board's background.
    void FillAroundBoard(HDC hDC) const;

    HWND m_hForm = nullptr;
    HWND m_hBoard = nullptr;
    SIZE m_sizeForm{};
    SIZE m_sizeLaidOut{};                                // the form's size as its template gives it at m_nDpi
    std::vector<std::pair<HWND, RECT>> m_laidOutButtons; // each button's place as its template gives it at m_nDpi
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;               // the form's scale, as it was laid out
    HFONT m_hFormFont = nullptr; // the buttons' font made for a changed scale; the template's before
    int m_nScale = 1;            // screen pixels for each board pixel
    POINT m_ptOrigin{};          // the board's top-left corner in its window
    COptionDlg m_dlgOption;
    CResultsDlg m_dlgResults;
    CBoardAccessible* m_pAccessible = nullptr; // reference counted; released with the window
};

// The program's picture resources (IDB_PIECE, IDB_PIECE_SELECTED) as 32-bit pictures.
bool LoadPictureResource(CBitmap& bitmap, int nIDResource);
