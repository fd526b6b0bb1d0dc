// Start-up as the program is specified: the profile, the main window fitted to the board form, the first
// game; the message loop with accelerators and the form's keys; the profile's own entries at exit.
#include "DovetarnApp.h"

#include "HowToPlayDlg.h"
#include "RegistryStore.h"
#include "Resource.h"
#include "Strings.h"
#include "WinUtil.h"

#include "DocumentFile.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <ctime>
#include <cwchar>

CDovetarnApp::~CDovetarnApp()
{
    m_pFrame.reset();
    m_pView.reset();
    if (m_bComInitialized)
        ::CoUninitialize();
}

bool CDovetarnApp::InitInstance(const CCommandLineInfo& cmdInfo)
{
    // Screen readers reach the board through COM.
    m_bComInitialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);

    auto pStore = std::make_unique<CRegistryStore>();
    LoadStdProfileSettings(*pStore);
    m_pView = std::make_unique<CDovetarnView>(std::move(pStore), static_cast<unsigned>(std::time(nullptr)));
    m_pCommands = std::make_unique<CShellCommands>(*m_pView, *this);
    m_pFrame = std::make_unique<CMainFrame>(*m_pView, *m_pCommands);
    if (!m_pFrame->Create())
        return false;
    // The initial update: the layout placed, the window shrunk to the form, the board laid out for the
    // client width and the first game set up.
    m_pFrame->RecalcLayout();
    m_pFrame->ResizeParentToFit();
    m_pView->OnInitialUpdate(m_pFrame->GetClientWidth());
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint ||
        cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        PrintFromCommandLine(cmdInfo.m_strFileName, cmdInfo.m_strPrinterName);
        return false;
    }
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen && !OpenDocumentFile(cmdInfo.m_strFileName)) {
        m_nExitCode = EXIT_STATUS_FAILURE;
        return false;
    }
    ::ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    ::UpdateWindow(m_pFrame->GetSafeHwnd());
    return true;
}

void CDovetarnApp::PrintFromCommandLine(const std::string& strFileName, const std::string& strPrinter)
{
    m_nExitCode = EXIT_STATUS_FAILURE;
    if (!OpenDocumentFile(strFileName))
        return;
    const std::wstring strDocName = PathFromUtf8(GetPathName()).filename().wstring();
    const std::wstring strPrinterName = Widen(strPrinter);
    if (!m_pView->OnFilePrint(true, strDocName.c_str(), strPrinter.empty() ? nullptr : strPrinterName.c_str())) {
        const std::string strWhy =
            strPrinter.empty() ? "There is no default printer, or it could not print the page."
                               : "The printer \"" + strPrinter + "\" cannot be found, or it could not print the page.";
        ErrorBox("Cannot print \"" + ShownFileName(PathFromUtf8(GetPathName())) + "\".\n" + strWhy);
        return;
    }
    m_nExitCode = EXIT_STATUS_SUCCESS;
}

void CDovetarnApp::ErrorBox(const std::string& strText) const
{
    HWND hOwner = m_pFrame && ::IsWindowVisible(m_pFrame->GetSafeHwnd()) ? m_pFrame->GetSafeHwnd() : nullptr;
    ::MessageBoxW(hOwner, Widen(strText).c_str(), Widen(STR_APP_TITLE).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool CDovetarnApp::DoPromptFileName(std::string& strFileName, bool bOpen)
{
    // The document string names no file type, so the dialogs offer all files and add no extension.
    static const wchar_t FILTER[] = L"All Files (*.*)\0*.*\0";
    std::wstring strBuffer = Widen(strFileName);
    strBuffer.resize(std::max<size_t>(strBuffer.size() + 1, 32768), L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_pFrame->GetSafeHwnd();
    ofn.lpstrFilter = FILTER;
    ofn.lpstrFile = strBuffer.data();
    ofn.nMaxFile = static_cast<DWORD>(strBuffer.size());
    ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER |
                (bOpen ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    if (!(bOpen ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn)))
        return false;
    // The name ends at the first null character of the buffer.
    strBuffer.resize(::wcslen(strBuffer.c_str()));
    strFileName = Narrow(strBuffer);
    return true;
}

void CDovetarnApp::OnFileOpen()
{
    std::string strFileName;
    if (DoPromptFileName(strFileName, true))
        OpenDocumentFile(strFileName);
}

bool CDovetarnApp::OpenDocumentFile(const std::string& strPathName)
{
    const std::filesystem::path path = FullPath(PathFromUtf8(strPathName));
    CDocumentFile file;
    if (!file.OpenForReading(path)) {
        ErrorBox(CannotOpenText(path, file.GetReason()));
        return false;
    }
    file.Close();
    m_document.SetPathName(Utf8FromPath(path));
    m_recentFiles.Add(GetPathName());
    m_pView->OnInitialUpdate(m_pFrame->GetClientWidth());
    return true;
}

void CDovetarnApp::OnFileNew()
{
    m_document.OnNewDocument();
    m_pView->OnInitialUpdate(m_pFrame->GetClientWidth());
}

void CDovetarnApp::OnFileSave()
{
    // A file that holds data was not written by us: the empty document is never saved over it, so the
    // save asks for another name, proposing "Untitled" in the same folder.
    std::string strFileName = m_document.GetSaveTarget();
    if (strFileName.empty()) {
        strFileName = m_document.GetProposedName("Untitled");
        if (!DoPromptFileName(strFileName, false))
            return;
    }
    const std::filesystem::path path = FullPath(PathFromUtf8(strFileName));
    CDocumentFile file;
    if (!file.OpenForSaving(path) || !file.Close()) {
        ErrorBox(CannotSaveText(path, file.GetReason()));
        return;
    }
    m_document.SetPathName(Utf8FromPath(path));
    m_recentFiles.Add(GetPathName());
}

int CDovetarnApp::Run()
{
    MSG msg{};
    for (;;) {
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && m_pFrame)
            m_pFrame->OnIdle();
        const BOOL bGot = ::GetMessageW(&msg, nullptr, 0, 0);
        if (bGot == 0 || bGot == -1)
            break;
        if (m_pFrame && m_pFrame->GetSafeHwnd() && m_pFrame->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void CDovetarnApp::ExitInstance()
{
    if (!m_pView)
        return;
    m_pView->StoreUnsavedWins();
    SaveStdProfileSettings(m_pView->GetStore());
}

void CDovetarnApp::OnFilePrint()
{
    m_pView->OnFilePrint(false, Widen(STR_APP_TITLE).c_str());
}

void CDovetarnApp::OnAppExit()
{
    ::SendMessageW(m_pFrame->GetSafeHwnd(), WM_CLOSE, 0, 0);
}

void CDovetarnApp::ShowOptionDialog(int32_t nSpeed)
{
    const bool bOk = m_pView->DoOptionDialog(nSpeed);
    m_pCommands->EndOption(bOk, nSpeed);
}

void CDovetarnApp::ShowResultsDialog(uint32_t nComputerWins, uint32_t nHumanWins)
{
    bool bCleared = false;
    const bool bOk = m_pView->DoResultsDialog(nComputerWins, nHumanWins, bCleared);
    m_pCommands->EndResults(bOk, bCleared, nComputerWins, nHumanWins);
}

void CDovetarnApp::OnAppAbout()
{
    CHowToPlayDlg dlg;
    dlg.DoModal(m_pFrame->GetSafeHwnd());
}

void CDovetarnApp::LoadStdProfileSettings(CSettingsStore& store)
{
    m_recentFiles.ReadList(store);
    m_nPreviewPages = static_cast<uint32_t>(SETTING_PREVIEW_PAGES.nDefault);
    store.ReadInt(SETTINGS_SECTION, SETTING_PREVIEW_PAGES.pszEntry, m_nPreviewPages);
}

void CDovetarnApp::SaveStdProfileSettings(CSettingsStore& store)
{
    // The list is written anew: the section deleted, then the entries that are not empty.
    m_recentFiles.WriteList(store);
    if (m_nPreviewPages != 0)
        store.WriteInt(SETTINGS_SECTION, SETTING_PREVIEW_PAGES.pszEntry, static_cast<int32_t>(m_nPreviewPages));
}
