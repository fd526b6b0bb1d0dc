# Sourced by scripts that need an X server of their own: start_xvfb FIRST LAST LOG starts Xvfb on the
# first free display number from FIRST to LAST, exports DISPLAY, sets xvfb_pid and waits until it answers.
start_xvfb() {
  local first="$1" last="$2" log="$3" n
  DISPLAY=""
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then DISPLAY=":$n"; break; fi
  done
  [ -n "$DISPLAY" ] || { echo "no free X display number from $first to $last" >&2; return 1; }
  # -noreset: it would reset when its last client leaves.
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -noreset -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}
