# shellcheck shell=bash
# shellcheck disable=SC2154 # $work, $app_pid and $green come from the test and game.sh
# Sourced by the Wayland tests after xvfb.sh: Weston with its X11 backend on the test's X server, so that
# xdotool's keys and clicks reach the Wayland clients in it, and the failure report that shows what the
# game and Weston said last (from $work/app.log and $work/weston.log).

# start_weston WIDTH HEIGHT: Weston's window at the X screen's top-left corner, no weston.ini of the
# machine's; its socket in $work/runtime (XDG_RUNTIME_DIR and WAYLAND_DISPLAY are exported for the
# clients). Noted for the clean-up of procs.sh; returns once clients can connect, with the pointer in
# Weston's bottom-right corner. The X screen must be larger than Weston's window: Weston's X11 backend
# takes the pointer's place from the pointer entering its window and follows moves as distances from
# there; started under the pointer, it put the pointer at its top-left corner and kept it there whatever
# xdotool moved (seen with Xvfb 21.1.7), so clicks landed on its panel. The pointer goes out of the window
# and in again before anything is clicked.
start_weston() {
  export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=pommlet-wayland
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  weston --backend=x11-backend.so --socket="$WAYLAND_DISPLAY" --width="$1" --height="$2" --no-config \
    --idle-time=0 >"$work/weston.log" 2>&1 &
  started $!
  # shellcheck disable=SC2016 # wait_until evaluates it each time it polls
  wait_until '[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]' 100 || return 1
  # On Wayland, Qt sets up Mesa's EGL for its title bars, and Mesa's software renderer keeps an allocation
  # it never frees. Its module is unloaded by the end, so only a full stack reaches a frame that
  # tests/lsan.supp can name (libEGL_mesa.so): the sanitizer build's programs started from here unwind
  # their allocations the slow way.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"; fi
  xdotool mousemove --sync $(($1 + 2)) $(($2 + 2)) mousemove --sync $(($1 - 5)) $(($2 - 5))
}

fail() {
  echo "e2e: $*" >&2
  echo "--- game:" >&2
  cat "$work/app.log" >&2 || true
  echo "--- weston:" >&2
  tail -n 20 "$work/weston.log" >&2 || true
  exit 1
}

# Fails, saying so, once the game ($app_pid) has ended; $alive_context (when set) goes before the message.
alive() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  local status=0
  wait "$app_pid" || status=$?
  fail "${alive_context:-}the game ended with status $status"
}

# The board's green area in the screenshot $1: its box as X Y WIDTH HEIGHT.
green_box() {
  convert "$1" -fill black +opaque "#$green" -fill white -opaque "#$green" -format '%@' info: 2>/dev/null |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/'
}
