// Fixed-size windows that a compositor still maximizes or makes full screen.
#pragma once

class QWidget;

// On Wayland the toolkit draws its own title bar with a maximize button whatever the window's flags,
// and a maximized or full-screen window must take exactly the size the compositor gives it, or the
// compositor ends the connection (and the program with it). A fixed-size window given to this is let
// grow from the moment it asks to be maximized or is told so, and gets its fixed size back once the
// compositor has made it normal again. Elsewhere (X11, where the window manager keeps a fixed size)
// nothing changes. pContent, when given, keeps its size while the window is larger (the window's
// layout places it). Call it once; it lives as long as the window.
void HonourMaximize(QWidget* pWindow, QWidget* pContent = nullptr);
