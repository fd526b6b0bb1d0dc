// 12Pommlet for Windows: the entry point.
#include "DovetarnApp.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    CDovetarnApp app;
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int nStatus = app.Run();
    app.ExitInstance();
    return nStatus;
}
