#!/usr/bin/env bash
# End to end under Xvfb: the lock keys never change the fixed-size window. Its place, size and size
# hints with Caps Lock and Num Lock on at start, and after Caps Lock goes on and off during a run,
# are those of a start with every lock off; only the status bar's indicator panes change.
set -euo pipefail
prog="$1"
lock_probe="$2" # prints the Caps Lock and Num Lock states as the program reads them: 1 on, 0 off
work="$(mktemp -d)"
# The game and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT
fail() { echo "e2e: $*" >&2; cat "$work/app.log" >&2 || true; exit 1; }

# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/game.sh
. "$(dirname "$0")/../../../scripts/lib/game.sh"
start_xvfb "$work/xvfb.log" || fail "no X server"

# The window's place and size, and the size hints it gives the window manager.
geometry() {
  xdotool getwindowgeometry --shell "$wid" | grep -E '^(X|Y|WIDTH|HEIGHT)='
  xprop -id "$wid" WM_NORMAL_HINTS | grep -E 'program specified (minimum|maximum) size'
}
# The status bar's strip of the window, as raw pixels.
status_bar() { shot "$work/screen.png"; convert "$work/screen.png" -crop "${WIDTH}x16+$X+$((Y + HEIGHT - 16))" +repage rgb:- | md5sum; }
locks() { QT_QPA_PLATFORM=xcb "$lock_probe"; }
set_locks() { # caps num: 1 on, 0 off
  local caps num
  read -r caps num <<<"$(locks)"
  [ "$caps" = "$1" ] || xdotool key Caps_Lock
  [ "$num" = "$2" ] || xdotool key Num_Lock
  [ "$(locks)" = "$1 $2" ] || fail "the server's locks are $(locks), not $1 $2"
}
run() { start_game "$prog" || fail "no window"; xdotool windowfocus --sync "$wid"; }
quit() { kill "$app_pid"; wait "$app_pid" || fail "the game ended with $?"; app_pid=""; }

set_locks 0 0
run
normal="$(geometry)"
bar_off="$(status_bar)"
# Caps Lock on during the run: the CAP pane shows, nothing else changes.
xdotool key Caps_Lock
cap_shown() { [ "$(status_bar)" != "$bar_off" ]; }
wait_until cap_shown 100 || fail "Caps Lock on: the status bar never showed it"
[ "$(geometry)" = "$normal" ] || fail "Caps Lock on during the run:
$(geometry)
instead of
$normal"
xdotool key Caps_Lock
cap_gone() { [ "$(status_bar)" = "$bar_off" ]; }
wait_until cap_gone 100 || fail "Caps Lock off: the status bar still shows it"
[ "$(geometry)" = "$normal" ] || fail "Caps Lock on and off again during the run:
$(geometry)
instead of
$normal"
quit

set_locks 1 1
run
[ "$(geometry)" = "$normal" ] || fail "started with Caps Lock and Num Lock on:
$(geometry)
instead of
$normal"
[ "$(status_bar)" != "$bar_off" ] || fail "started with Caps Lock and Num Lock on: the status bar does not show them"
quit
set_locks 0 0
echo "the lock keys leave the window as it is: $(echo "$normal" | tr '\n' ' ')"
