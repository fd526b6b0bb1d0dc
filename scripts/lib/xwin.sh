# shellcheck shell=bash
# Sourced after xvfb.sh by tests that drive the game's windows by their titles with xdotool, on an X
# server without a window manager (so the keys go to the window the test gives the focus):
#   window TITLE          waits for the visible window with exactly this title and prints its id;
#   keys WID KEY...       gives WID the focus and presses the keys;
#   gone TITLE [TRIES]    waits until no visible window has this title;
#   open_with WID KEY TITLE
#                         presses KEY in WID until a window TITLE shows (one that has just appeared may
#                         not take keys yet) and prints its id;
#   confirm TITLE WID     presses Return in the dialog until it closes.
window() {
  local wid=""
  # shellcheck disable=SC2317 # called through wait_until's eval
  found() { wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"; [ -n "$wid" ]; }
  wait_until "found '$1'" 100 || return 1
  echo "$wid"
}

keys() { xdotool windowfocus --sync "$1"; shift; xdotool key --clearmodifiers "$@"; }

gone() { wait_until "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" "${2:-100}"; }

open_with() {
  for _ in 1 2 3 4 5; do
    keys "$1" "$2"
    wait_until "xdotool search --onlyvisible --name '^$3\$' >/dev/null 2>&1" 20 && { window "$3"; return 0; }
  done
  return 1
}

confirm() {
  for _ in 1 2 3 4 5; do
    keys "$2" Return
    gone "$1" 20 && return 0
  done
  return 1
}
