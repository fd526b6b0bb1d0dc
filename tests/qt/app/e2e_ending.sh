#!/usr/bin/env bash
# End to end under Xvfb: how the real program ends when it is not asked through its menu.
# - Its X server goes away: status 1 with Qt's line, no crash, and the recent-file list written.
# - Started under nohup: a hang-up stays ignored, SIGTERM still ends it the orderly way.
# - A hang-up while it ends on SIGTERM, its last write held up by another copy that holds the
#   profile, does not cut the ending short: status 0 and the recent-file list written.
# - A hang-up while the message box of a file that cannot be opened is up: status 1, as without it.
set -euo pipefail
prog="$1"
probe="$2" # the profile probe: holds the profile as a copy in the middle of a write would
work="$(mktemp -d)"
app_pid=""
holder_pid=""
# Every process started here ends, and has exited, before the folder goes (scripts/lib/procs.sh).
trap 'exec 3>&- || true; remove_work "$work"' EXIT
fail() { echo "e2e: $*" >&2; cat "$work"/*.log >&2 || true; exit 1; }

# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/game.sh
. "$(dirname "$0")/../../../scripts/lib/game.sh"
export XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
profile="$XDG_CONFIG_HOME/Vessamor/12Pommlet.conf"
touch "$work/game.txt"

# Waits for the program's end; sets status.
status=0
ended() { status=0; wait "$app_pid" || status=$?; app_pid=""; }
recent_list_written() { grep -qx "File1=$work/game.txt" "$profile" || fail "$1: the recent-file list was not written"; }

# --- The X server goes away. Objects left at exit are no leaks: the sanitizer's leak check is off. ---
start_xvfb "$work/xvfb-gone.log" || fail "no X server"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$prog" "$work/game.txt" >"$work/gone.log" 2>&1 &
app_pid=$!
started "$app_pid"
wait_until game_window_shown 100 || fail "display gone: no window"
end_process "$xvfb_pid"
ended
[ "$status" -eq 1 ] || fail "display gone: status $status (above 128: killed by a signal)"
grep -q 'The X11 connection broke' "$work/gone.log" || fail "display gone: Qt's line is missing"
recent_list_written "display gone"
rm -rf "$XDG_CONFIG_HOME"

start_xvfb "$work/xvfb.log" || fail "no X server"

# --- Under nohup. ---
nohup "$prog" >"$work/nohup.log" 2>&1 &
app_pid=$!
started "$app_pid"
wait_until game_window_shown 100 || fail "nohup: no window"
mask() { printf '%d' "0x$(sed -n "s/^$1:[[:space:]]*//p" "/proc/$app_pid/status")"; }
(($(mask SigIgn) & (1 << (1 - 1)))) || fail "nohup: a hang-up is no longer ignored"
(($(mask SigCgt) & (1 << (15 - 1)))) || fail "nohup: SIGTERM is not caught"
kill -HUP "$app_pid"
kill -TERM "$app_pid"
ended
[ "$status" -eq 0 ] || fail "nohup: status $status"

# --- A second signal while the program ends. ---
"$prog" "$work/game.txt" >"$work/second.log" 2>&1 &
app_pid=$!
started "$app_pid"
wait_until game_window_shown 100 || fail "second signal: no window"
mkfifo "$work/hold"
"$probe" hold <"$work/hold" >"$work/holder.log" 2>&1 &
holder_pid=$!
started "$holder_pid"
exec 3>"$work/hold"
wait_until "grep -q held '$work/holder.log'" 100 || fail "second signal: the profile is not held"
kill -TERM "$app_pid"
wait_until "! game_window_shown" 100 || fail "second signal: the window stays after SIGTERM"
# Its last write now waits for the holder.
kill -HUP "$app_pid"
exec 3>&-
wait "$holder_pid" || fail "second signal: the holder failed"
holder_pid=""
ended
[ "$status" -eq 0 ] || fail "second signal: status $status (129: ended by the hang-up)"
recent_list_written "second signal"

# --- A hang-up while the file of the command line cannot be opened. ---
"$prog" "$work/missing.txt" >"$work/missing.log" 2>&1 &
app_pid=$!
started "$app_pid"
# The message box is the only window.
wait_until game_window_shown 100 || fail "missing file: no message box"
kill -HUP "$app_pid"
ended
[ "$status" -eq 1 ] || fail "missing file: status $status (129: ended by the hang-up)"
echo "ends as it should: display gone, nohup, a second signal, a hang-up at start-up"
