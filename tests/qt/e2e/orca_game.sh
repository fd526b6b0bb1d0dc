#!/usr/bin/env bash
# End to end with the screen reader itself: Orca on a private desktop (Xvfb, a window manager, a D-Bus
# session with its accessibility bus, speech-dispatcher whose only voice appends each utterance to a
# log) follows the game played with keys alone; orca_game.py listens to what Orca says and plays by it.
# Nothing of the machine's own desktop, settings or sound is used: HOME and the XDG folders are ours.
set -euo pipefail
prog="$1"
nim_move="$2" # the tests' perfect player, asked by orca_game.py
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
# Last started, first ended: the game, Orca, the voice, the window manager, the buses, the display;
# each has exited, with what it started, before the folder goes. One that does not end on SIGTERM within
# five seconds (Orca busy shutting its speech down on a loaded machine) is killed (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT
show_logs() {
  local f
  for f in app.log orca.out speechd.out openbox.log launcher.log; do
    if [ -s "$work/$f" ]; then
      echo "--- $f"
      tail -n 40 "$work/$f"
    fi
  done
  echo "--- what Orca said"
  grep -a "SPEECH OUTPUT" "$work/orca.debug" 2>/dev/null | tail -n 60 || true
}

. "$here/../../../scripts/lib/xvfb.sh"
start_xvfb "$work/xvfb.log"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_STATE_HOME="$work/home/.local/state" XDG_RUNTIME_DIR="$work/run"
export GSETTINGS_BACKEND=memory
unset SESSION_MANAGER XDG_SESSION_TYPE WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A session bus of our own, and the accessibility bus with its registry as a desktop session starts them.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus.address" >"$work/bus.log" 2>&1 &
started "$!"
has_address() { [ -s "$work/bus.address" ]; }
wait_until has_address 100 || { echo "the D-Bus session did not start"; cat "$work/bus.log"; exit 1; }
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus.address")"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
started "$!"
a11y_bus() {
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_until a11y_bus 100 || { echo "the accessibility bus did not start"; show_logs; exit 1; }

# A window manager: windows get the focus as on a desktop, dialogs come and go with it.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started "$!"
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until wm_running 100 || { echo "the window manager did not start"; show_logs; exit 1; }

# speech-dispatcher with one output module: the generic module running our voice, which only writes
# the text down. Any sound it might make goes to ALSA's null device.
mkdir -p "$work/speechd/modules" "$work/speechd-log"
cat >"$work/voice.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$work/spoken.log"
EOF
chmod +x "$work/voice.sh"
cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 3
LogDir "$work/speechd-log"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "logvoice" "sd_generic" "logvoice.conf"
DefaultModule "logvoice"
DefaultLanguage "en"
EOF
cat >"$work/speechd/modules/logvoice.conf" <<EOF
GenericExecuteSynth "$work/voice.sh \'\$DATA\'"
AddVoice "en" "MALE1" "logvoice"
DefaultVoice "logvoice"
EOF
speech-dispatcher --run-single --timeout 0 --config-dir "$work/speechd" --communication-method unix_socket \
  --socket-path "$work/speechd.sock" --pid-file "$work/speechd.pid" >"$work/speechd.out" 2>&1 &
started "$!"
export SPEECHD_ADDRESS="unix_socket:$work/speechd.sock"
speechd_up() { [ -S "$work/speechd.sock" ]; }
wait_until speechd_up 100 || { echo "speech-dispatcher did not start"; show_logs; exit 1; }

# Orca with its own settings folder, telling in its debug output everything it asks to be spoken.
/usr/bin/python3 "$here/orca_run.py" --user-prefs "$work/orca-prefs" --debug-file "$work/orca.debug" \
  >"$work/orca.out" 2>&1 &
started "$!"
orca_speaks() { grep -aq "SPEECH OUTPUT: 'Screen reader on.'" "$work/orca.debug" 2>/dev/null; }
wait_until orca_speaks 300 || { echo "Orca did not start speaking"; show_logs; exit 1; }

# The game: settings of its own; Qt's bridge on as a desktop with a screen reader turns it on.
# Leaks are checked by every other test of the program, not here: now and then a game ended while Orca
# is busy leaves 108 bytes behind, allocated inside libQt6Gui and reached by nothing of ours (by its
# size, a key event with its text, which Qt's screen-reader bridge copies until the reader answers).
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$prog" >"$work/app.log" 2>&1 &
game=$!
started "$game"

# Debian's own Python; the voice's log shows that speech reached the voice at all.
if ! /usr/bin/python3 "$here/orca_game.py" "$work/orca.debug" "$work/spoken.log" "$nim_move"; then
  show_logs
  exit 1
fi

# The game ends as a desktop's log-out ends it, and cleanly: status 0, nothing a sanitizer reports.
kill -TERM "$game"
game_running() { [ "$(ps -o stat= -p "$game" 2>/dev/null | cut -c1)" != Z ] && kill -0 "$game" 2>/dev/null; }
wait_until '! game_running' 300 || { echo "the game did not end on SIGTERM"; show_logs; exit 1; }
status=0
wait "$game" || status=$?
if [ "$status" -ne 0 ] || grep -aq "Sanitizer" "$work/app.log"; then
  echo "the game ended with status $status"
  cat "$work/app.log"
  exit 1
fi
