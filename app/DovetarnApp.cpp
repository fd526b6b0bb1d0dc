// The application object: starts the game's window, routes the application's own commands.
#include "DovetarnApp.h"

#include "DovetarnView.h"
#include "HowToPlayDlg.h"
#include "MainFrame.h"
#include "Profile.h"
#include "Resource.h"
#include "Strings.h"

#include <QApplication>
#include <QIcon>

namespace {
// Constructed before main runs, and so before the QApplication exists; windows are therefore
// created in InitInstance and not in the constructor.
CDovetarnApp theApp;
} // namespace

CDovetarnApp* AfxGetApp()
{
    return &theApp;
}

CDovetarnApp::CDovetarnApp() = default;
CDovetarnApp::~CDovetarnApp() = default;

bool CDovetarnApp::InitInstance()
{
    QCoreApplication::setApplicationName(QString::fromUtf8(STR_APP_TITLE));
    SetRegistryKey(QStringLiteral("Vessamor"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/12Pommlet.ico")));

    if (!CreateMainFrame())
        return false;
    m_pMainWnd->show();
    return true;
}

// The frame is handed to m_pMainWnd only after its view is set up. If a step fails, the local
// pointer destroys the frame and GetMainWnd() stays null.
bool CDovetarnApp::CreateMainFrame()
{
    auto pFrame = std::make_unique<CMainFrame>();
    if (!pFrame->PreCreateWindow() || pFrame->OnCreate() == -1)
        return false;
    pFrame->GetView()->OnInitialUpdate();
    m_pMainWnd = std::move(pFrame);
    return true;
}

int CDovetarnApp::ExitInstance()
{
    // Does nothing when there is no window, so main can also call this after InitInstance has
    // failed.
    m_pMainWnd.reset();
    return 0;
}

bool CDovetarnApp::OnCmdMsg(int nId)
{
    switch (nId) {
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    default:
        return false;
    }
}

void CDovetarnApp::OnAppAbout()
{
    CHowToPlayDlg dlg;
    dlg.DoModal();
}
