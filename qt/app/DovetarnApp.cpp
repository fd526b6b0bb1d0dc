// The application object: start-up with the command line, the document template, the file commands
// and the framework's own profile entries.
#include "DovetarnApp.h"

#include "CommandLineInfo.h"
#include "DovetarnDoc.h"
#include "DovetarnView.h"
#include "HowToPlayDlg.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "PrintInfo.h"
#include "Profile.h"
#include "ProfileStore.h"
#include "QtOptions.h"
#include "RecentFileList.h"
#include "Resource.h"
#include "Settings.h"
#include "SingleDocTemplate.h"
#include "Strings.h"
#include "Version.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>

#include <cstdio>
#include <string>
#include <vector>

namespace {

CDovetarnApp theApp;
// What the application object could not take down at exit (see its destructor).
CSingleDocTemplate* s_pLeftToTheSystem = nullptr;

const QString ENTRY_PREVIEW_PAGES = QStringLiteral("PreviewPages");

std::unique_ptr<CMainFrame> CreateMainFrame()
{
    auto pFrame = std::make_unique<CMainFrame>();
    if (!pFrame->PreCreateWindow() || pFrame->OnCreate() == -1)
        return nullptr;
    return pFrame;
}

} // namespace

CDovetarnApp* AfxGetApp()
{
    return &theApp;
}

void AfxMessageBox(const QString& strText)
{
    AfxGetApp()->DoMessageBox(strText);
}

CDovetarnApp::CDovetarnApp() = default;

CDovetarnApp::~CDovetarnApp()
{
    // The main window still stands only when the process ends by exit() from inside its run, as Qt
    // ends it when the display's connection breaks. Its widgets cannot be taken down then, without
    // the display and after the libraries' own objects are gone: the system takes them back with
    // the process.
    if (m_pDocTemplate)
        s_pLeftToTheSystem = m_pDocTemplate.release();
}

bool CDovetarnApp::InitInstance()
{
    m_nExitCode = 0;
    m_bInteractive = true;
    m_pDocTemplate.reset();

    QCoreApplication::setApplicationName(QString::fromUtf8(STR_APP_TITLE));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(VERSION_NUMBER));
    // On Wayland the desktop finds the launcher (and docks group the window with it) by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(VERSION_APP_ID));
    SetRegistryKey(QString::fromUtf8(VERSION_COMPANY_NAME));
    LoadStdProfileSettings(4);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/res/12Pommlet.ico")));

    m_pDocTemplate = std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME, QString::fromUtf8(STR_DOCUMENT), [] { return std::make_unique<CDovetarnDoc>(); },
        CreateMainFrame);

    CCommandLineInfo cmdInfo(QT_OPTIONS);
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo))
        return false;
    GetMainWnd()->show();
    return true;
}

int CDovetarnApp::ExitInstance()
{
    // One deadline for everything still to be written, however many writes are left.
    const QDeadlineTimer deadline(STORE_LOCK_WAIT_AT_EXIT_MS);
    if (CMainFrame* pFrame = GetMainWnd(); pFrame != nullptr && pFrame->GetView() != nullptr) {
        // Wins kept back while another copy held the profile: a last try, and the player told once.
        const std::string strNotStored =
            pFrame->GetView()->StoreUnsavedWins(static_cast<uint32_t>(deadline.remainingTime()));
        if (!strNotStored.empty())
            std::fprintf(stderr, "12Pommlet: %s\n", strNotStored.c_str());
    }
    if (m_pRecentFileList)
        SaveStdProfileSettings(static_cast<uint32_t>(deadline.remainingTime()));
    m_pDocTemplate.reset();
    m_pRecentFileList.reset();
    return m_nExitCode;
}

void CDovetarnApp::OnDisplayLost()
{
    if (m_bDisplayLost)
        return;
    m_bDisplayLost = true;
    // The profile needs no display: a last try for wins kept back (told on standard error alone, as no
    // box can show), then the recent-file list, within the exit's one deadline.
    const QDeadlineTimer deadline(STORE_LOCK_WAIT_AT_EXIT_MS);
    if (CMainFrame* pFrame = GetMainWnd(); pFrame != nullptr && pFrame->GetView() != nullptr) {
        const std::string strNotStored =
            pFrame->GetView()->StoreUnsavedWins(static_cast<uint32_t>(deadline.remainingTime()), false);
        if (!strNotStored.empty())
            std::fprintf(stderr, "12Pommlet: %s\n", strNotStored.c_str());
    }
    if (m_pRecentFileList)
        SaveStdProfileSettings(static_cast<uint32_t>(deadline.remainingTime()));
}

CMainFrame* CDovetarnApp::GetMainWnd() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetFrame() : nullptr;
}

CDocument* CDovetarnApp::GetDocument() const
{
    return m_pDocTemplate ? m_pDocTemplate->GetDocument() : nullptr;
}

void CDovetarnApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) const
{
    std::vector<std::string> args;
    for (const QString& strArg : m_arrArgs.isEmpty() ? QCoreApplication::arguments() : m_arrArgs)
        args.push_back(strArg.toStdString());
    rCmdInfo.ParseCommandLine(args);
}

bool CDovetarnApp::ProcessShellCommand(const CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
    case CCommandLineInfo::FileOpen:
        if (m_pDocTemplate->OpenDocumentFile(QString::fromStdString(rCmdInfo.m_strFileName), false) != nullptr)
            return true;
        m_nExitCode = EXIT_STATUS_FAILURE;
        return false;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: // not given by the rules this front end reads with
        PrintFromCommandLine(QString::fromStdString(rCmdInfo.m_strFileName));
        return false;
    case CCommandLineInfo::AppHelp:
    case CCommandLineInfo::AppVersion:
    case CCommandLineInfo::AppError:
        m_nExitCode = rCmdInfo.AnswerWithoutWindow();
        return false;
    }
    return false;
}

bool CDovetarnApp::PrintFromCommandLine(const QString& strFileName)
{
    // No window is shown: what goes wrong is told on standard error, and the exit status says it.
    m_bInteractive = false;
    m_nExitCode = EXIT_STATUS_FAILURE;
    CDocument* pDocument = m_pDocTemplate->OpenDocumentFile(strFileName, false);
    if (pDocument == nullptr)
        return false;

    CPrintInfo info;
    info.m_bDirect = true;
    info.m_strDocName = pDocument->GetTitle();
    const QFileInfo file(pDocument->GetPathName());
    const QString strBase = file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
    info.m_strPdfFile = file.absoluteDir().filePath(strBase + QStringLiteral(".pdf"));
    if (!GetMainWnd()->GetView()->OnFilePrintDirect(&info)) {
        DoMessageBox(info.m_strError);
        return false;
    }
    if (info.m_bPdfFallback)
        std::printf("12Pommlet: no printer is installed; the page went to the PDF file %s\n",
                    qPrintable(QDir::toNativeSeparators(info.m_strOutput)));
    else
        std::printf("12Pommlet: printed on %s\n", qPrintable(info.m_strOutput));
    m_nExitCode = 0;
    return true;
}

void CDovetarnApp::OnAppAbout()
{
    CHowToPlayDlg dlg;
    dlg.DoModal();
}

void CDovetarnApp::OnFileNew()
{
    if (m_pDocTemplate)
        m_pDocTemplate->OpenDocumentFile(QString());
}

void CDovetarnApp::OnFileOpen()
{
    if (!m_pDocTemplate)
        return;
    QString strFileName;
    if (!DoPromptFileName(strFileName, true))
        return;
    m_pDocTemplate->OpenDocumentFile(strFileName);
}

void CDovetarnApp::LoadStdProfileSettings(int nMaxMRU)
{
    m_pRecentFileList = std::make_unique<CRecentFileList>(nMaxMRU);
    CProfileStore store;
    m_pRecentFileList->ReadList(store);
    m_nNumPreviewPages = static_cast<int>(GetProfileInt(SettingsSection(), ENTRY_PREVIEW_PAGES, 0));
}

void CDovetarnApp::SaveStdProfileSettings(uint32_t nWaitMs)
{
    // All under one lock, so the writes wait once, not each in turn.
    CProfileStore store;
    const CStoreLock lock(store, nWaitMs);
    bool bWritten = lock.IsLocked();
    if (bWritten && m_pRecentFileList)
        bWritten = m_pRecentFileList->WriteList(store);
    if (bWritten && m_nNumPreviewPages != 0)
        bWritten = WriteProfileInt(SettingsSection(), ENTRY_PREVIEW_PAGES, m_nNumPreviewPages);
    if (!bWritten) {
        const std::string strLockError = store.GetLockError();
        const std::string strWhy = lock.IsLocked()        ? store.GetWriteError()
                                   : strLockError.empty() ? std::string(STORE_HELD_ELSEWHERE)
                                                          : strLockError;
        std::fprintf(stderr, "12Pommlet: the recent-file list was not stored: %s cannot be written (%s)\n",
                     store.GetDisplayName().c_str(), strWhy.c_str());
    }
}

void CDovetarnApp::AddToRecentFileList(const QString& strPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(strPathName.toStdString());
}

bool CDovetarnApp::DoPromptFileName(QString& strFileName, bool bOpenFileDialog)
{
    if (m_pfnPromptFileName)
        return m_pfnPromptFileName(strFileName, bOpenFileDialog);
    const QStringList filters =
        m_pDocTemplate ? m_pDocTemplate->GetFilters() : QStringList{QStringLiteral("All Files (*.*)")};
    const std::unique_ptr<QFileDialog> pDlg = CreateFileDialog(GetMainWnd(), bOpenFileDialog, strFileName, filters);
    if (pDlg->exec() != QDialog::Accepted || pDlg->selectedFiles().isEmpty())
        return false;
    strFileName = pDlg->selectedFiles().constFirst();
    return true;
}

std::unique_ptr<QFileDialog> CDovetarnApp::CreateFileDialog(QWidget* pParent, bool bOpenFileDialog,
                                                            const QString& strFileName, const QStringList& filters)
{
    auto pDlg =
        std::make_unique<QFileDialog>(pParent, bOpenFileDialog ? QStringLiteral("Open") : QStringLiteral("Save As"));
    // Qt's own dialog everywhere, so the filter shows and matches the same on every desktop.
    pDlg->setOption(QFileDialog::DontUseNativeDialog);
    pDlg->setAcceptMode(bOpenFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    pDlg->setFileMode(bOpenFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The save itself never writes over a file that holds data, and an empty file loses nothing.
    if (!bOpenFileDialog)
        pDlg->setOption(QFileDialog::DontConfirmOverwrite);
    // "*.*" means every file where the filter's text comes from, but here it would hide every name
    // without a dot, the game's own "Untitled" among them: the shown text stays, the pattern is "*".
    pDlg->setOption(QFileDialog::HideNameFilterDetails);
    QStringList nameFilters;
    for (const QString& strFilter : filters)
        nameFilters << (strFilter.endsWith(QLatin1String("(*.*)")) ? strFilter + QStringLiteral(" (*)") : strFilter);
    pDlg->setNameFilters(nameFilters);
    if (!strFileName.isEmpty())
        pDlg->selectFile(strFileName);
    return pDlg;
}

void CDovetarnApp::DoMessageBox(const QString& strText)
{
    if (m_bInteractive) {
        ShowMessageBox(GetMainWnd(), strText);
        return;
    }
    QString strLine = strText;
    strLine.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "12Pommlet: %s\n", qPrintable(strLine));
}
