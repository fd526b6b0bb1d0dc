// The connection to the display, asked of the X server's own client library on X11.
#include "Display.h"

#include <QtGui/qtguiglobal.h>

#if defined(POMMLET_HAVE_XCB) && QT_CONFIG(xcb)
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

bool IsDisplayConnectionBroken()
{
    auto* pApp = qGuiApp;
    auto* pX11 = pApp != nullptr ? pApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* pConnection = pX11 != nullptr ? pX11->connection() : nullptr;
    // Only reads the connection's error state: nothing is sent to a server that may be gone.
    return pConnection != nullptr && xcb_connection_has_error(pConnection) != 0;
}

#else

bool IsDisplayConnectionBroken()
{
    return false;
}

#endif
