// 12Pommlet for Windows: the entry point. The command line as Windows programs read it: the first name is
// the file to open, /p FILE prints it and /pt FILE PRINTER prints it on that printer, other flags are passed
// over; --help and --version too. What needs no window is answered before one is made.
#include "DovetarnApp.h"
#include "Strings.h"
#include "WinUtil.h"

#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The answer on the console the program was started from, or in a message box when there is none.
void Answer(const std::string& strText, bool bError)
{
    HANDLE hOut = ::GetStdHandle(bError ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    if ((!hOut || hOut == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS))
        hOut = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD dwWritten = 0;
    if (hOut && hOut != INVALID_HANDLE_VALUE &&
        ::WriteFile(hOut, strText.data(), static_cast<DWORD>(strText.size()), &dwWritten, nullptr))
        return;
    ::MessageBoxW(nullptr, Widen(strText).c_str(), Widen(STR_APP_TITLE).c_str(),
                  MB_OK | (bError ? MB_ICONEXCLAMATION : 0));
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    int nArgs = 0;
    wchar_t** ppArgs = ::CommandLineToArgvW(::GetCommandLineW(), &nArgs);
    std::vector<std::string> args;
    args.reserve(static_cast<size_t>(std::max(nArgs, 0)));
    for (int i = 0; i < nArgs; ++i)
        args.push_back(Narrow(ppArgs[i]));
    ::LocalFree(ppArgs);
    CCommandLineInfo cmdInfo(RULES_WINDOWS);
    cmdInfo.ParseCommandLine(args);
    std::string strText;
    bool bError = false;
    if (const int nAnswered = cmdInfo.GetAnswer(strText, bError); nAnswered >= 0) {
        Answer(strText, bError);
        return nAnswered;
    }

    // Held while the program runs, so that the installer and the uninstaller find a running copy (also one
    // that has no window yet, or prints from the command line) before they replace or remove its files. The
    // system closes it as the process ends.
    ::CreateMutexW(nullptr, FALSE, RUNNING_MUTEX_NAME);
    CDovetarnApp app;
    if (!app.InitInstance(cmdInfo)) {
        app.ExitInstance();
        return app.GetExitCode();
    }
    const int nStatus = app.Run();
    app.ExitInstance();
    return nStatus;
}
