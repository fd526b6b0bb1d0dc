// Lock-key state from the windowing system: Xkb indicators on X11, the compositor's keyboard state on
// Wayland.
#include "LockKeys.h"

#include <QGuiApplication>
#include <QObject>
#include <QtGui/qtguiglobal.h>

#if defined(POMMLET_HAVE_WAYLAND)
#include <QtWaylandClient/QWaylandClientExtension>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#endif

#if defined(POMMLET_HAVE_X11) && QT_CONFIG(xcb)
#define POMMLET_LOCKKEYS_X11
#include <QtGui/qguiapplication_platform.h>
// Xlib last: its macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

namespace {

// A change of the keys' state that no key event of ours brings: its watchers are told.
class CLockKeysSignal : public QObject {
    Q_OBJECT
public:
    static CLockKeysSignal& Get()
    {
        static auto* pSignal = new CLockKeysSignal(qGuiApp);
        return *pSignal;
    }

Q_SIGNALS:
    void Changed();

private:
    using QObject::QObject;
};

#if defined(POMMLET_HAVE_WAYLAND)

// The compositor sends every client the keyboard's modifiers on each change while one of its
// surfaces has the keyboard, and once more when one gets it. Qt keeps them to itself, so the game
// asks for a keyboard of its own on the seat Qt's connection uses: it gets the same keymap and the
// same modifiers, which libxkbcommon turns into the keymap's indicators.
class CWaylandLockKeys : public QWaylandClientExtension {
public:
    CWaylandLockKeys() : QWaylandClientExtension(SEAT_VERSION) {}
    ~CWaylandLockKeys() override
    {
        ReleaseKeyboard();
        if (m_pSeat != nullptr)
            wl_seat_release(m_pSeat);
    }

    const wl_interface* extensionInterface() const override { return &wl_seat_interface; }

    void bind(wl_registry* pRegistry, int nId, int nVersion) override
    {
        if (m_pSeat != nullptr)
            return;
        // Version 5 has release requests for the seat and the keyboard.
        if (nVersion < SEAT_VERSION)
            return;
        const auto nBound = static_cast<uint32_t>(SEAT_VERSION);
        m_pSeat = static_cast<wl_seat*>(wl_registry_bind(pRegistry, nId, &wl_seat_interface, nBound));
        static const wl_seat_listener seatListener = {&CWaylandLockKeys::OnCapabilities, &CWaylandLockKeys::OnName};
        wl_seat_add_listener(m_pSeat, &seatListener, this);
    }

    // -1 until the compositor has sent both the keymap and the modifiers.
    int GetState(LOCK_KEY nKey) const
    {
        if (m_pState == nullptr || !m_bModifiersKnown)
            return -1;
        const char* pszLed = XKB_LED_NAME_CAPS;
        if (nKey == LOCK_NUM)
            pszLed = XKB_LED_NAME_NUM;
        else if (nKey == LOCK_SCROLL)
            pszLed = XKB_LED_NAME_SCROLL;
        // -1 when the keymap has no such indicator.
        const int nActive = xkb_state_led_name_is_active(m_pState.get(), pszLed);
        return nActive < 0 ? -1 : (nActive > 0 ? 1 : 0);
    }

private:
    static constexpr int SEAT_VERSION = 5;

    struct CXkbDeleter {
        void operator()(xkb_context* p) const { xkb_context_unref(p); }
        void operator()(xkb_keymap* p) const { xkb_keymap_unref(p); }
        void operator()(xkb_state* p) const { xkb_state_unref(p); }
    };

    void ReleaseKeyboard()
    {
        if (m_pKeyboard != nullptr)
            wl_keyboard_release(m_pKeyboard);
        m_pKeyboard = nullptr;
    }

    static void OnCapabilities(void* pData, wl_seat* pSeat, uint32_t nCapabilities)
    {
        auto* pThis = static_cast<CWaylandLockKeys*>(pData);
        const bool bKeyboard = (nCapabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (bKeyboard && pThis->m_pKeyboard == nullptr) {
            static const wl_keyboard_listener keyboardListener = {
                &CWaylandLockKeys::OnKeymap, &CWaylandLockKeys::OnEnter,     &CWaylandLockKeys::OnLeave,
                &CWaylandLockKeys::OnKey,    &CWaylandLockKeys::OnModifiers, &CWaylandLockKeys::OnRepeatInfo,
            };
            pThis->m_pKeyboard = wl_seat_get_keyboard(pSeat);
            wl_keyboard_add_listener(pThis->m_pKeyboard, &keyboardListener, pThis);
        } else if (!bKeyboard && pThis->m_pKeyboard != nullptr) {
            pThis->ReleaseKeyboard();
            pThis->m_pState.reset();
            pThis->m_bModifiersKnown = false;
            emit CLockKeysSignal::Get().Changed();
        }
    }

    static void OnName(void* /*pData*/, wl_seat* /*pSeat*/, const char* /*pszName*/) {}

    static void OnKeymap(void* pData, wl_keyboard* /*pKeyboard*/, uint32_t nFormat, int32_t nFd, uint32_t nSize)
    {
        auto* pThis = static_cast<CWaylandLockKeys*>(pData);
        pThis->m_pState.reset();
        pThis->m_bModifiersKnown = false;
        if (nFormat == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && nSize > 0) {
            void* pMap = mmap(nullptr, nSize, PROT_READ, MAP_PRIVATE, nFd, 0);
            if (pMap != MAP_FAILED) {
                if (!pThis->m_pContext)
                    pThis->m_pContext.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
                std::unique_ptr<xkb_keymap, CXkbDeleter> pKeymap;
                if (pThis->m_pContext)
                    pKeymap.reset(xkb_keymap_new_from_buffer(pThis->m_pContext.get(), static_cast<const char*>(pMap),
                                                             // The buffer ends in a null byte.
                                                             nSize - 1, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                             XKB_KEYMAP_COMPILE_NO_FLAGS));
                if (pKeymap)
                    pThis->m_pState.reset(xkb_state_new(pKeymap.get()));
                munmap(pMap, nSize);
            }
        }
        close(nFd);
    }

    static void OnEnter(void* /*pData*/, wl_keyboard* /*pKeyboard*/, uint32_t /*nSerial*/, wl_surface* /*pSurface*/,
                        wl_array* /*pKeys*/)
    {}
    static void OnLeave(void* /*pData*/, wl_keyboard* /*pKeyboard*/, uint32_t /*nSerial*/, wl_surface* /*pSurface*/) {}
    static void OnKey(void* /*pData*/, wl_keyboard* /*pKeyboard*/, uint32_t /*nSerial*/, uint32_t /*nTime*/,
                      uint32_t /*nKey*/, uint32_t /*nState*/)
    {}
    static void OnRepeatInfo(void* /*pData*/, wl_keyboard* /*pKeyboard*/, int32_t /*nRate*/, int32_t /*nDelay*/) {}

    static void OnModifiers(void* pData, wl_keyboard* /*pKeyboard*/, uint32_t /*nSerial*/, uint32_t nDepressed,
                            uint32_t nLatched, uint32_t nLocked, uint32_t nGroup)
    {
        auto* pThis = static_cast<CWaylandLockKeys*>(pData);
        if (pThis->m_pState == nullptr)
            return;
        xkb_state_update_mask(pThis->m_pState.get(), nDepressed, nLatched, nLocked, 0, 0, nGroup);
        pThis->m_bModifiersKnown = true;
        emit CLockKeysSignal::Get().Changed();
    }

    wl_seat* m_pSeat = nullptr;
    wl_keyboard* m_pKeyboard = nullptr;
    std::unique_ptr<xkb_context, CXkbDeleter> m_pContext;
    std::unique_ptr<xkb_state, CXkbDeleter> m_pState;
    bool m_bModifiersKnown = false;
};

// The one keyboard of ours, made on first use on the Wayland platform only (the toolkit's extension
// assumes that platform); nullptr elsewhere.
CWaylandLockKeys* WaylandLockKeys()
{
    static CWaylandLockKeys* pKeys = [] {
        CWaylandLockKeys* p = nullptr;
        if (qGuiApp != nullptr && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            p = new CWaylandLockKeys;
            p->setParent(qGuiApp);
        }
        return p;
    }();
    return pKeys;
}

#endif

#if defined(POMMLET_LOCKKEYS_X11)

int GetX11LockKeyState(LOCK_KEY nKey)
{
    auto* pX11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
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

#endif

} // namespace

int GetLockKeyState(LOCK_KEY nKey)
{
    if (qGuiApp == nullptr)
        return -1;
#if defined(POMMLET_HAVE_WAYLAND)
    if (const CWaylandLockKeys* pWayland = WaylandLockKeys())
        return pWayland->GetState(nKey);
#endif
#if defined(POMMLET_LOCKKEYS_X11)
    return GetX11LockKeyState(nKey);
#else
    static_cast<void>(nKey);
    return -1;
#endif
}

void WatchLockKeys(QObject* pContext, std::function<void()> onChange)
{
    if (qGuiApp == nullptr)
        return;
#if defined(POMMLET_HAVE_WAYLAND)
    // Asks the compositor for the keyboard now, so that its state is known by the time a window shows.
    WaylandLockKeys();
#endif
    QObject::connect(&CLockKeysSignal::Get(), &CLockKeysSignal::Changed, pContext, std::move(onChange));
}

#include "LockKeys.moc"
