// State of the keyboard's lock keys for the status bar indicators.
#pragma once

#include <functional>

class QObject;

enum LOCK_KEY { LOCK_CAPS, LOCK_NUM, LOCK_SCROLL };

// 1 on, 0 off, -1 when this platform cannot tell (e.g. Qt's offscreen platform, or on Wayland before
// the compositor has told the keyboard's state).
int GetLockKeyState(LOCK_KEY nKey);

// Calls onChange whenever the windowing system tells a new state of the keys without a key event of
// ours to go with it (Wayland sends the state after the key, and when a window of ours gets the
// keyboard), for as long as pContext lives. On X11 the state is asked at each key and activation.
void WatchLockKeys(QObject* pContext, std::function<void()> onChange);
