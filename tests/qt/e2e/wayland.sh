#!/usr/bin/env bash
# End to end on Wayland: the real program on Qt's Wayland platform in Weston, nested in Xvfb so that
# xdotool's keys and clicks reach it. The maximize button of Qt's own title bar pressed twice (the
# window fills Weston's work area with the board in the middle of its green, then is its fixed size
# again), a move by mouse and one by keys, Caps Lock shown in the status bar and gone again; the game
# runs on through all of it. Then the dialogs (DIALOGS_PROBE opens them in the game): transient for the main
# window, without the toolkit's title bar and its minimize and maximize buttons, closed by a close button of
# their own.
#   wayland.sh GAME DIALOGS_PROBE
set -euo pipefail
prog="$1"
dialogs_probe="$2"
work="$(mktemp -d)"
# The game, Weston and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT

# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/game.sh
. "$(dirname "$0")/../../../scripts/lib/game.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/weston.sh
. "$(dirname "$0")/../../../scripts/lib/weston.sh"
start_xvfb "$work/xvfb.log" || fail "no X server"

start_weston 1000 740 || fail "Weston did not start"

export XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=wayland
unset SESSION_MANAGER
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!
started "$app_pid"
# Weston draws the pointer into its output: it waits in a corner of the desktop, still over Weston's
# window on the X server (which gives the keys to the window under the pointer), whenever the test
# reads the screen.
park_pointer() { xdotool mousemove --sync 995 735; }

# Sets X, top, W and H from the board shown now, when it is the size asked for (a width of at least
# $1 and at most $2).
board_of_width() {
  local box
  shot "$work/screen.png"
  box="$(green_box "$work/screen.png")"
  read -r X top W H <<<"$box" || return 1
  [ "${W:-0}" -ge "$1" ] && [ "$W" -le "$2" ]
}
park_pointer
wait_until 'board_of_width 400 600' 150 || fail "no board in a window of its fixed size"
normal_box="$X $top $W $H"

# --- Maximize and back, with the button of Qt's title bar, on a fresh board that nothing changes:
# the title bar is 30 pixels high above the menu bar, its maximize button's middle 37 pixels left of
# the board's right edge (a border of 3, buttons 18 wide, 5 apart, the last 8 from the edge). The
# title bar's top is the first row above the board, in the column
# just inside the window's right edge, that is no longer the window's colour. ---
title_top() {
  local column=$((X + W - 2))
  convert "$work/screen.png" -crop "1x${top}+${column}+0" +repage txt:- | awk -v start="$((top - 2))" '
    NR > 1 { split($1, at, "[,:]"); colour[at[2]] = $3 }
    END { for (y = start; y > 0 && colour[y - 1] == colour[start]; y--) {} print y }'
}
maximize_button() {
  shot "$work/screen.png"
  local t
  t="$(title_top)"
  xdotool mousemove --sync $((X + W - 37)) $((t + 15)) click 1
  park_pointer
}
# The pieces and buttons on the green: their box's distance from the green's left and right edges.
board_rgb() { convert "$work/screen.png" -crop "${W}x${H}+$X+$top" +repage rgb:-; }
inner_margins() {
  local box inner_w inner_x
  box="$(convert "$work/screen.png" -crop "${W}x${H}+$X+$top" +repage -fill black +opaque "#$green" \
    -fill white -opaque "#$green" -negate -format '%@' info:)"
  inner_w="$(echo "$box" | sed -E 's/^([0-9]+)x.*/\1/')"
  inner_x="$(echo "$box" | sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+.*/\1/')"
  echo "$inner_x $((W - inner_x - inner_w))"
}
board_rgb >"$work/normal.rgb"
read -r left_normal right_normal <<<"$(inner_margins)"
maximize_button
wait_until 'board_of_width 900 1000' 100 || { alive; fail "maximize: the window did not grow ($W x $H)"; }
alive
[ "$H" -gt 600 ] || fail "maximize: the green is only $H high"
# The extra green is shared alike between the board's two sides, once the larger window is laid out: on a
# busy machine a frame of the larger window may show before the board has moved to its middle.
centred() {
  board_of_width 900 1000 || return 1
  read -r left_large right_large <<<"$(inner_margins)"
  off_centre=$(((left_large - left_normal) - (right_large - right_normal)))
  [ "${off_centre#-}" -le 1 ]
}
wait_until centred 100 ||
  fail "maximize: the board is not in the middle ($left_normal and $right_normal at its sides became $left_large and $right_large)"
maximize_button
read -r _ _ normal_w normal_h <<<"$normal_box"
restored() {
  board_of_width "$normal_w" "$normal_w" && [ "$W $H" = "$normal_w $normal_h" ] && board_rgb | cmp -s - "$work/normal.rgb"
}
wait_until restored 100 ||
  { alive; fail "restore: the window is not its fixed size again, or the board does not look as before ($W x $H)"; }
alive

# --- A move by mouse: the top-left piece of the first column selected, then taken. ---
piece_area="29x71+$((X + 20))+$((top + 40))"
green_count() { convert "$1" -crop "$2" +repage -fill black +opaque "#$green" -fill white -opaque "#$green" \
  -format '%[fx:round(mean*w*h)]' info:; }
[ "$(green_count "$work/screen.png" "$piece_area")" -lt 2059 ] || fail "no piece in the first column's top-left slot"
cp "$work/screen.png" "$work/before.png"
xdotool mousemove --sync $((X + 35)) $((top + 55)) click 1
looks_selected() {
  shot "$work/selected.png"
  ! cmp -s <(convert "$work/before.png" -crop "$piece_area" rgb:-) <(convert "$work/selected.png" -crop "$piece_area" rgb:-)
}
wait_until looks_selected 100 || fail "the clicked piece does not look selected"
xdotool click 3
park_pointer
looks_removed() { shot "$work/removed.png"; [ "$(green_count "$work/removed.png" "$piece_area")" -eq $((29 * 71)) ]; }
wait_until looks_removed 100 || fail "the clicked piece was not taken"
alive

# --- A move by keys in a new game: Ctrl+N deals again, Space selects the piece under the cursor,
# Return takes it. ---
board_area="${W}x$((H - 60))+$X+$top"
full_greens="$(green_count "$work/before.png" "$board_area")"
xdotool key ctrl+n
board_full() { shot "$work/new.png"; [ "$(green_count "$work/new.png" "$board_area")" -eq "$full_greens" ]; }
wait_until board_full 100 || fail "Ctrl+N did not deal a new board"
xdotool key space Return
# A piece covers some nine hundred pixels of green; the cursor's rings far fewer.
key_move_made() { shot "$work/keys.png"; [ "$(green_count "$work/keys.png" "$board_area")" -gt $((full_greens + 500)) ]; }
wait_until key_move_made 100 || fail "Space and Return took no piece"
alive

# --- Caps Lock in the status bar: the pane just under the board's right end. ---
bar_area="120x18+$((X + W - 120))+$((top + H + 2))"
bar() { shot "$work/bar.png"; convert "$work/bar.png" -crop "$bar_area" +repage rgb:- | md5sum; }
bar_off="$(bar)"
xdotool key Caps_Lock
cap_shown() { [ "$(bar)" != "$bar_off" ]; }
wait_until cap_shown 100 || { xdotool key Caps_Lock; fail "Caps Lock on: the status bar never showed it"; }
xdotool key Caps_Lock
cap_gone() { [ "$(bar)" = "$bar_off" ]; }
wait_until cap_gone 100 || fail "Caps Lock off: the status bar still shows it"
alive

kill "$app_pid"
status=0
wait "$app_pid" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status on SIGTERM"

# --- The dialogs: where the toolkit decorates the main window itself (a frame around it), Option and a
# message box show without its decoration, in front of the main window, with a bar of their own as tall as
# its title bar, whose close button closes them. ---
"$dialogs_probe" >"$work/dialogs.txt" 2>"$work/app.log" || fail "the dialogs probe ended with status $?: $(cat "$work/dialogs.txt")"
cat "$work/dialogs.txt"
read -r _ _ _ bar_height _ _ < <(grep '^main frame ' "$work/dialogs.txt") || fail "the probe saw no main window"
[ "$bar_height" -gt 0 ] || fail "the toolkit draws no title bar on the main window here: nothing to stand in for"
for dialog in option message; do
  grep -qx "$dialog frame 0 0 0 0" "$work/dialogs.txt" || fail "$dialog: the toolkit still decorates it"
  grep -qx "$dialog frameless 1 transient 1" "$work/dialogs.txt" || fail "$dialog: not frameless, or not in front of the main window"
  grep -qx "$dialog own-title-bar 1 height $bar_height" "$work/dialogs.txt" ||
    fail "$dialog: no title bar of its own as tall as the main window's ($bar_height)"
done
[ "$(grep -c '^closed$' "$work/dialogs.txt")" -eq 2 ] || fail "the close buttons did not close both"
echo "on Wayland: a move by mouse and by keys, Caps Lock shown and gone, maximized and back ($normal_box); the dialogs with a title bar of their own"
