// Small helpers of the Windows front end: text conversions, system messages, dialog placement, the display's
// scale.
#pragma once

#include "WinSystem.h"

#include <string>

// UTF-8 and the system's UTF-16, for names, texts and file names.
std::wstring Widen(const std::string& str);
std::string Narrow(const std::wstring& str);
// The system's text for an error code, without its line end ("Access is denied.").
std::string SystemErrorText(DWORD nError);
// Centres a dialog over its owner window (the main window), as dialogs of this kind open.
void CenterOverOwner(HWND hWnd);
// A string of the program's string table, whole; empty when there is none.
std::wstring LoadStringText(UINT nId);

// The dots per inch a window is drawn at (96 at 100 %, 144 at 150 %): its monitor's, as the program is aware of
// each monitor's scale; the system's on a Windows that tells no window's own.
UINT WindowDpi(HWND hWnd);
// The system's dots per inch, before there is a window.
UINT SystemDpi();
// A length given in pixels at 96 dots per inch, at nDpi.
int ScaleForDpi(int nPixels, UINT nDpi);
// Leaves a dialog's font and layout to its own code when the display's scale changes (the system would
// otherwise scale them too, where it knows how).
void KeepDialogLayoutOnDpiChange(HWND hDlg);
// The status bar's font of the system at nDpi (the caller deletes it); nullptr when the system tells none.
HFONT CreateStatusFont(UINT nDpi);
