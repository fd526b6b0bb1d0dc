// The state of the connection to the display, where the windowing system can tell it.
#pragma once

// True once the connection to the X server has broken (the server died or went away); false while
// it holds, and on platforms that cannot tell (offscreen, Wayland, Windows).
bool IsDisplayConnectionBroken();
