// A title bar of our own for the program's dialogs and message boxes where the toolkit's would offer to
// minimize and maximize them.
#pragma once

class QDialog;

// On Wayland, when the compositor leaves the windows' decoration to the client, Qt draws every title bar
// itself with minimize and maximize buttons whatever the window's flags: a modal dialog could be
// minimized away from the window it blocks, or blown up over it. There the dialog shows without the
// toolkit's decoration and with a bar of its own instead: its caption and a close button, as tall as the
// toolkit's title bar on the other windows, dragged to move the dialog. Elsewhere (X11, where the window
// manager decorates by the window's flags; a compositor that decorates itself) nothing changes.
// Call it before every showing (it adds the bar once).
void UseOwnTitleBar(QDialog* pDialog);
