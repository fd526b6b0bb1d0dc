# shellcheck shell=bash
# Sourced by scripts that need an X server of their own: start_xvfb LOG [WIDTHxHEIGHT] starts Xvfb (a
# screen of 1024x768 unless told) on a display
# number the server picks itself (-displayfd), so that servers started together never race for one;
# it exports DISPLAY, sets xvfb_pid, notes the server for the clean-up (procs.sh, sourced here too) and
# returns once the server answers. wait_until CMD [TRIES] polls
# a condition every tenth of a second (50 tries unless told) and fails when it never holds.
# shellcheck source=procs.sh
. "$(dirname "${BASH_SOURCE[0]}")/procs.sh"

start_xvfb() {
  local log="$1" size="${2:-1024x768}" numfile n=""
  numfile="$(mktemp)"
  # -noreset: it would reset when its last client leaves.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$numfile" >"$log" 2>&1 &
  xvfb_pid=$!
  started "$xvfb_pid"
  for _ in $(seq 100); do
    n="$(head -n1 "$numfile" 2>/dev/null || true)"
    [ -n "$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$numfile"
  [ -n "$n" ] || { echo "Xvfb did not start (see $log)" >&2; return 1; }
  DISPLAY=":$n"
  export DISPLAY
  wait_until 'xdpyinfo >/dev/null 2>&1' 100 && return 0
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

wait_until() {
  local tries="${2:-50}"
  for _ in $(seq "$tries"); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
