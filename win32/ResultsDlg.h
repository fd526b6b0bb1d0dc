// CResultsDlg: the two tallies, read-only, with "Clear Results", from template IDD_RESULTS.
#pragma once

#include "WinSystem.h"

#include <cstdint>

class CResultsDlg {
public:
    // IDOK once both boxes hold tallies of 0 to 5000, or IDCANCEL.
    INT_PTR DoModal(HWND hOwner);
    void SetResults(uint32_t nComputerWins, uint32_t nHumanWins);
    void GetResults(uint32_t& nComputerWins, uint32_t& nHumanWins) const;
    // Whether "Clear Results" was pressed in the last opening.
    bool WasCleared() const { return m_bCleared; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);
    void PutValues(HWND hDlg) const;
    // Reads and checks one box: false after the refusal was shown, with the box's text selected.
    bool TakeValue(HWND hDlg, int nId, uint32_t& nValue) const;

    uint32_t m_nHumanWins = 0;
    uint32_t m_nComputerWins = 0;
    bool m_bCleared = false;
};
