// The How-to-play dialog: nothing to exchange; OK, Esc and the close box end it.
#include "HowToPlayDlg.h"

#include "Resource.h"
#include "WinUtil.h"

INT_PTR CHowToPlayDlg::DoModal(HWND hOwner)
{
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_HOW_TO_PLAY), hOwner, DialogProc, 0);
}

INT_PTR CALLBACK CHowToPlayDlg::DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM)
{
    if (nMsg == WM_INITDIALOG) {
        CenterOverOwner(hDlg);
        return TRUE;
    }
    if (nMsg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}
