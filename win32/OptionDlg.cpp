// The Option dialog: one radio group exchanged with the speed level.
#include "OptionDlg.h"

#include "Resource.h"
#include "WinUtil.h"

INT_PTR COptionDlg::DoModal(HWND hOwner)
{
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_OPTION), hOwner, DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK COptionDlg::DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    auto* pThis = reinterpret_cast<COptionDlg*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    switch (nMsg) {
    case WM_INITDIALOG: {
        pThis = reinterpret_cast<COptionDlg*>(lParam);
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        CenterOverOwner(hDlg);
        // The button at the level's place in the group; none for a level outside 0..2.
        const int nButtons[] = {IDC_SPEED_SLOW, IDC_SPEED_NORMAL, IDC_SPEED_FAST};
        for (int i = 0; i < 3; ++i)
            ::CheckDlgButton(hDlg, nButtons[i], i == pThis->m_nSpeed ? BST_CHECKED : BST_UNCHECKED);
        // Focus starts on OK.
        ::SetFocus(::GetDlgItem(hDlg, IDOK));
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            pThis->m_nSpeed = -1;
            for (int i = 0; i < 3; ++i)
                if (::IsDlgButtonChecked(hDlg, IDC_SPEED_SLOW + i) == BST_CHECKED)
                    pThis->m_nSpeed = i;
            ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
