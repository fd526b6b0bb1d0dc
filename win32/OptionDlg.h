// COptionDlg: the speed (Slow, Normal, Fast) as a radio group, from template IDD_OPTION.
#pragma once

#include "WinSystem.h"

class COptionDlg {
public:
    // IDOK or IDCANCEL; the speed is read from the radio group only on OK.
    INT_PTR DoModal(HWND hOwner);
    void SetSpeed(int nSpeed) { m_nSpeed = nSpeed; }
    // 0, 1 or 2, or -1 when OK was pressed with no speed chosen.
    int GetSpeed() const { return m_nSpeed; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);
    int m_nSpeed = 1;
};
