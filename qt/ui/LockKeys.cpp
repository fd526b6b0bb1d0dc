// Lock-key state from the windowing system: Xkb indicators on X11.
#include "LockKeys.h"

#include <QtGui/qtguiglobal.h>

#if defined(POMMLET_HAVE_X11) && QT_CONFIG(xcb)
#define POMMLET_LOCKKEYS_X11
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#if defined(POMMLET_LOCKKEYS_X11)

int GetLockKeyState(LOCK_KEY nKey)
{
    auto* pApp = qGuiApp;
    if (pApp == nullptr)
        return -1;
    auto* pX11 = pApp->nativeInterface<QNativeInterface::QX11Application>();
    // Other platforms (offscreen, Wayland) have no X display to ask.
    Display* pDisplay = pX11 != nullptr ? pX11->display() : nullptr;
    if (pDisplay == nullptr)
        return -1;

    const char* pszName = "Caps Lock";
    int nFallbackIndex = 0;
    if (nKey == LOCK_NUM) {
        pszName = "Num Lock";
        nFallbackIndex = 1;
    } else if (nKey == LOCK_SCROLL) {
        pszName = "Scroll Lock";
        nFallbackIndex = 2;
    }
    // The keymap names its indicators; the usual order is only a fallback.
    int nIndex = nFallbackIndex;
    const Atom atom = XInternAtom(pDisplay, pszName, True);
    if (atom != 0) {
        int nNamed = -1;
        if (XkbGetNamedIndicator(pDisplay, atom, &nNamed, nullptr, nullptr, nullptr) && nNamed >= 0 && nNamed < 32)
            nIndex = nNamed;
    }
    unsigned int nState = 0;
    if (XkbGetIndicatorState(pDisplay, XkbUseCoreKbd, &nState) != 0) // Success is 0
        return -1;
    return (nState & (1u << nIndex)) != 0 ? 1 : 0;
}

#else

int GetLockKeyState(LOCK_KEY /*nKey*/)
{
    return -1;
}

#endif
