#!/usr/bin/env bash
# End to end: the real program under Xvfb; a piece is clicked and removed with xdotool, as a person would.
set -euo pipefail
prog="$1"
work="$(mktemp -d)"
# The game and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT

# shellcheck source=../../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
. "$(dirname "$0")/../../../scripts/lib/game.sh"
start_xvfb "$work/xvfb.log"

start_game "$prog"
wait_for_board "$work/before.png"

# Every column has a piece in its top-left slot at (20, 40); count its non-green pixels.
area() { convert "$1" -crop 29x71+$((X + 20))+$((top + 40)) +repage -fill black +opaque "#$green" -fill white -opaque "#$green" -format '%[fx:round(mean*w*h)]' info:; }
greens_before=$(area "$work/before.png")
[ "$greens_before" -lt 2059 ] || { echo "no piece where the first column's top-left piece belongs"; exit 1; }

xdotool mousemove --sync $((X + 35)) $((top + 55)) click 1
looks_selected() {
  shot "$work/selected.png"
  ! cmp -s <(convert "$work/before.png" -crop 29x71+$((X + 20))+$((top + 40)) rgb:-) \
            <(convert "$work/selected.png" -crop 29x71+$((X + 20))+$((top + 40)) rgb:-)
}
wait_until looks_selected || { echo "the clicked piece does not look selected"; exit 1; }

xdotool click 3
# The piece is gone: the whole left part of its rectangle is board green now.
greens_after=""
looks_removed() { shot "$work/removed.png"; greens_after=$(area "$work/removed.png"); [ "$greens_after" -eq $((29 * 71)) ]; }
wait_until looks_removed || { echo "the piece is still there ($greens_after of $((29 * 71)) green)"; exit 1; }
kill -0 "$app_pid" || { echo "the game ended by itself"; exit 1; }
echo "piece selected and removed"
