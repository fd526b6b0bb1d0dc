// State of the keyboard's lock keys for the status bar indicators.
#pragma once

enum LOCK_KEY { LOCK_CAPS, LOCK_NUM, LOCK_SCROLL };

// 1 on, 0 off, -1 when this platform cannot tell (e.g. Qt's offscreen platform).
int GetLockKeyState(LOCK_KEY nKey);
