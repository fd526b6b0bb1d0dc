# shellcheck shell=bash
# shellcheck disable=SC2034,SC2154 # $work comes from the test; app_pid, wid and top are for it
# Sourced by end-to-end tests after xvfb.sh. start_game PROG starts the game on the test's X server,
# with a profile and log in $work, sets app_pid (noted for the clean-up of procs.sh), waits for its
# window and sets wid and the window's X, Y, WIDTH and HEIGHT. wait_for_board SHOT waits until the green board is painted and sets top to
# its first screen row (SHOT is the screenshot it looked at). shot and pixel read the screen.
green="328232"
shot() { import -window root "$1"; }
# The colour of one screen pixel as rrggbb.
pixel() { convert "$1" -format '%[hex:u.p{'"$2"','"$3"'}]' info: | tail -c 6; }

start_game() {
  export XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=xcb
  unset SESSION_MANAGER
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  started "$app_pid"
  wid=""
  wait_until game_window_shown 100 || { echo "the game window never appeared"; cat "$work/app.log"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"   # X, Y, WIDTH, HEIGHT
}

game_window_shown() {
  wid="$(xdotool search --onlyvisible --name '^12Pommlet$' 2>/dev/null | head -n1 || true)"
  [ -n "$wid" ]
}

# The board starts below the menu bar: the first row whose left pixel is board green.
board_top_shown() {
  local dy
  shot "$1"
  for dy in $(seq 0 80); do
    if [ "$(pixel "$1" "$X" $((Y + dy)))" = "$green" ]; then top=$((Y + dy)); return 0; fi
  done
  return 1
}

wait_for_board() {
  top=""
  wait_until "board_top_shown '$1'" 100 || { echo "no green board in the window"; return 1; }
}
