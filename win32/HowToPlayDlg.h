// CHowToPlayDlg: the title, the copyright line and the rules, from template IDD_HOW_TO_PLAY.
#pragma once

#include "WinSystem.h"

class CHowToPlayDlg {
public:
    INT_PTR DoModal(HWND hOwner);

private:
    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);
};
