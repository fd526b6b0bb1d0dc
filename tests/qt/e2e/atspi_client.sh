#!/usr/bin/env bash
# End to end: the game followed by a real AT-SPI client (pyatspi), as a screen reader would, on a
# private D-Bus session with its own accessibility bus; the program runs on Xvfb with Qt's bridge on.
set -euo pipefail
prog="$1"
work="$(mktemp -d)"
app_pid=""
# The game, the accessibility bus, the session bus and the X server end, last started first, and have
# exited (with what they started) before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT

. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
start_xvfb "$work/xvfb.log"

# A session bus of our own: nothing of the machine's desktop is reached or changed.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.address" >"$work/bus.log" 2>&1 &
bus_pid=$!
started "$bus_pid"
has_address() { [ -s "$work/bus.address" ]; }
wait_until has_address 100 || { echo "the D-Bus session did not start"; cat "$work/bus.log"; exit 1; }
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus.address")"
export DBUS_SESSION_BUS_ADDRESS

# The accessibility bus and its registry, as a desktop session starts them.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
started "$launcher_pid"
a11y_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_until a11y_bus 100 || { echo "the accessibility bus did not start"; cat "$work/launcher.log"; exit 1; }

export XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset SESSION_MANAGER
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!
started "$app_pid"
wid=""
find_window() { wid="$(xdotool search --onlyvisible --name '^12Pommlet$' 2>/dev/null | head -n1 || true)"; [ -n "$wid" ]; }
wait_until find_window 100 || { echo "the game window never appeared"; cat "$work/app.log"; exit 1; }
# No window manager hands out the keyboard: give the window the input focus, the board has it within.
xdotool windowfocus --sync "$wid"

# Debian's own Python, where python3-pyatspi lives.
if ! /usr/bin/python3 "$(dirname "$0")/atspi_client.py"; then
  echo "--- program output"
  cat "$work/app.log"
  exit 1
fi
kill -0 "$app_pid" || { echo "the game ended by itself"; exit 1; }
