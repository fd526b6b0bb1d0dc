// The Results dialog: the tallies as unsigned decimals, cleared on request, checked against 0..5000 on OK.
#include "ResultsDlg.h"

#include "DialogData.h"
#include "Resource.h"
#include "WinUtil.h"
#include "Strings.h"

#include <string>

// Passes two tallies through a modal dialog: the caller sets them, runs DoModal and reads them
// back, and the members hold them in between. DoModal hands the object's address to the static
// dialog procedure, which keeps it in the window's DWLP_USER slot for later messages. Text from
// the boxes reaches the members only on OK, after both boxes have passed; the clear button changes
// the members at once.
void CResultsDlg::SetResults(uint32_t nComputerWins, uint32_t nHumanWins)
{
    m_nComputerWins = nComputerWins;
    m_nHumanWins = nHumanWins;
}

void CResultsDlg::GetResults(uint32_t& nComputerWins, uint32_t& nHumanWins) const
{
    nComputerWins = m_nComputerWins;
    nHumanWins = m_nHumanWins;
}

INT_PTR CResultsDlg::DoModal(HWND hOwner)
{
    m_bCleared = false;
    return ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_RESULTS), hOwner, DialogProc,
                             reinterpret_cast<LPARAM>(this));
}

void CResultsDlg::PutValues(HWND hDlg) const
{
    ::SetDlgItemTextW(hDlg, IDC_HUMAN_WINS, std::to_wstring(m_nHumanWins).c_str());
    ::SetDlgItemTextW(hDlg, IDC_COMPUTER_WINS, std::to_wstring(m_nComputerWins).c_str());
}

// On refusal nValue stays as it was. A text that parses but is too large, such as 5001, gets the
// range message; one that does not parse gets the other.
bool CResultsDlg::TakeValue(HWND hDlg, int nId, uint32_t& nValue) const
{
    wchar_t szText[64] = {};
    ::GetDlgItemTextW(hDlg, nId, szText, 64);
    uint32_t n = 0;
    const bool bNumber = ParseUnsigned(Narrow(szText), n);
    if (bNumber && n <= MAX_TALLY) {
        nValue = n;
        return true;
    }
    const std::string strText = bNumber ? OutOfRangeText(0, MAX_TALLY) : NotUnsignedText();
    ::MessageBoxW(hDlg, Widen(strText).c_str(), Widen(STR_APP_TITLE).c_str(), MB_OK | MB_ICONEXCLAMATION);
    HWND hEdit = ::GetDlgItem(hDlg, nId);
    ::SetFocus(hEdit);
    ::SendMessageW(hEdit, EM_SETSEL, 0, -1);
    return false;
}

INT_PTR CALLBACK CResultsDlg::DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Still null for messages that arrive before WM_INITDIALOG, so only the cases for the dialog's
    // own buttons may use it.
    auto* pThis = reinterpret_cast<CResultsDlg*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    switch (nMsg) {
    case WM_INITDIALOG:
        pThis = reinterpret_cast<CResultsDlg*>(lParam);
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        CenterOverOwner(hDlg);
        pThis->PutValues(hDlg);
        ::SetFocus(::GetDlgItem(hDlg, IDOK));
        // FALSE keeps the focus just set on OK; TRUE would let the system move it to its default
        // control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_CLEAR_RESULTS:
            // Cancel after this does not bring the old tallies back.
            pThis->m_nComputerWins = 0;
            pThis->m_nHumanWins = 0;
            pThis->m_bCleared = true;
            pThis->PutValues(hDlg);
            return TRUE;
        case IDOK: {
            // The human's box is checked first, as the exchange reads it first.
            uint32_t nHuma = 0;
            uint32_t nComp = 0;
            // Both go into locals first: with 12 and 6000 the first passes, the second is refused,
            // and neither member changes.
            if (!pThis->TakeValue(hDlg, IDC_HUMAN_WINS, nHuma) || !pThis->TakeValue(hDlg, IDC_COMPUTER_WINS, nComp))
                return TRUE;
            pThis->m_nHumanWins = nHuma;
            pThis->m_nComputerWins = nComp;
            ::EndDialog(hDlg, IDOK);
            return TRUE;
        }
        case IDCANCEL:
            ::EndDialog(hDlg, IDCANCEL);
            return TRUE;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return FALSE;
}
