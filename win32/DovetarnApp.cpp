// Start-up as the program is specified: the profile, the main window fitted to the board form, the first
// game; the message loop with accelerators and the form's keys; the profile's own entries at exit.
#include "DovetarnApp.h"

#include "HowToPlayDlg.h"
#include "RegistryStore.h"
#include "Resource.h"
#include "Strings.h"
#include "WinUtil.h"

#include <commctrl.h>

#include <cstdio>
#include <ctime>

CDovetarnApp::~CDovetarnApp()
{
    m_pFrame.reset();
    m_pView.reset();
    if (m_bComInitialized)
        ::CoUninitialize();
}

bool CDovetarnApp::InitInstance()
{
    // Screen readers reach the board through COM.
    m_bComInitialized = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);

    auto pStore = std::make_unique<CRegistryStore>();
    LoadStdProfileSettings(*pStore);
    m_pView = std::make_unique<CDovetarnView>(std::move(pStore), static_cast<unsigned>(std::time(nullptr)));
    m_pFrame = std::make_unique<CMainFrame>(*m_pView, *this);
    if (!m_pFrame->Create())
        return false;
    // The initial update: the layout placed, the window shrunk to the form, the board laid out for the
    // client width and the first game set up.
    m_pFrame->RecalcLayout();
    m_pFrame->ResizeParentToFit();
    m_pView->OnInitialUpdate(m_pFrame->GetClientWidth());
    ::ShowWindow(m_pFrame->GetSafeHwnd(), SW_SHOW);
    ::UpdateWindow(m_pFrame->GetSafeHwnd());
    return true;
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

bool CDovetarnApp::OnAppCommand(int nId)
{
    switch (nId) {
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_FILE_NEW:
        m_pView->OnInitialUpdate(m_pFrame->GetClientWidth());
        return true;
    case ID_FILE_PRINT:
        m_pView->OnFilePrint(false, Widen(STR_APP_TITLE).c_str());
        return true;
    default:
        return false;
    }
}

void CDovetarnApp::OnAppAbout()
{
    CHowToPlayDlg dlg;
    dlg.DoModal(m_pFrame->GetSafeHwnd());
}

void CDovetarnApp::LoadStdProfileSettings(CSettingsStore& store)
{
    m_arrRecentFiles.assign(RECENT_FILE_COUNT, std::string());
    for (int i = 0; i < RECENT_FILE_COUNT; ++i) {
        char szEntry[16];
        std::snprintf(szEntry, sizeof szEntry, RECENT_FILE_ENTRY, i + 1);
        store.ReadString(RECENT_FILE_SECTION, szEntry, m_arrRecentFiles[static_cast<size_t>(i)]);
    }
    m_nPreviewPages = static_cast<uint32_t>(SETTING_PREVIEW_PAGES.nDefault);
    store.ReadInt(SETTINGS_SECTION, SETTING_PREVIEW_PAGES.pszEntry, m_nPreviewPages);
}

void CDovetarnApp::SaveStdProfileSettings(CSettingsStore& store)
{
    // The list is written anew: the section deleted, then the entries that are not empty.
    store.DeleteSection(RECENT_FILE_SECTION);
    for (size_t i = 0; i < m_arrRecentFiles.size(); ++i) {
        if (m_arrRecentFiles[i].empty())
            continue;
        char szEntry[16];
        std::snprintf(szEntry, sizeof szEntry, RECENT_FILE_ENTRY, static_cast<int>(i + 1));
        store.WriteString(RECENT_FILE_SECTION, szEntry, m_arrRecentFiles[i]);
    }
    if (m_nPreviewPages != 0)
        store.WriteInt(SETTINGS_SECTION, SETTING_PREVIEW_PAGES.pszEntry, static_cast<int32_t>(m_nPreviewPages));
}
