// Small helpers of the Windows front end: text conversions, system messages, dialog placement.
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
