#!/usr/bin/env bash
# End to end: the real program under Xvfb, played with key events only. First the cursor must stay out
# of a mouse player's sight (a click hides it; screens with and without it match pixel for pixel),
# then a whole game is won from the keyboard with perfect play, reading the board from screenshots.
set -euo pipefail
prog="$1"
nim_move="$2" # the tests' perfect player: nim_move A B C prints the move
work="$(mktemp -d)"
# The game and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT

. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
. "$(dirname "$0")/../../../scripts/lib/game.sh"
start_xvfb "$work/xvfb.log"

start_game "$prog"
# Keys go to the window with the input focus; no window manager gives it one, so give it ourselves.
xdotool windowfocus --sync "$wid"
wait_for_board "$work/board.png"
# The window's board area only: the status bar's lock-key panes are no business of this test.
board_area="${WIDTH}x$((HEIGHT - 60))+$X+$top"
board_rgb() { convert "$1" -crop "$board_area" +repage rgb:-; }
same_board() { cmp -s <(board_rgb "$1") <(board_rgb "$2"); }

# --- The cursor is never drawn for a mouse player. ---
shot "$work/untouched.png"
# Select and deselect the top-left piece: the board is as it was, and it has the focus now.
xdotool mousemove --sync $((X + 35)) $((top + 55)) click 1
looks_selected() { shot "$work/selected.png"; ! same_board "$work/selected.png" "$work/untouched.png"; }
wait_until looks_selected || { echo "the clicked piece does not look selected"; exit 1; }
# The second click lands on the same piece but far from the first (Qt's double-click distance is a
# few pixels) and clear of the centre piece: two presses on one spot within the double-click interval
# would make a double click, whose second press does nothing, and whether they come that quickly
# depends on the machine.
xdotool mousemove --sync $((X + 25)) $((top + 100)) click 1
looks_untouched() { shot "$work/mouse.png"; same_board "$work/mouse.png" "$work/untouched.png"; }
wait_until looks_untouched || { echo "a mouse player's board differs from the untouched one"; exit 1; }
# A cursor key shows the cursor; a click on the bare board (a beep) puts it away again.
xdotool key Home
cursor_shown() { shot "$work/cursor.png"; ! same_board "$work/cursor.png" "$work/untouched.png"; }
wait_until cursor_shown || { echo "Home did not show the keyboard cursor"; exit 1; }
xdotool mousemove --sync $((X + 5)) $((top + 5)) click 1
wait_until looks_untouched || { echo "the cursor is still drawn after a click"; exit 1; }
# Back to keys alone: the pointer stays where it is from here on.

# --- A whole game from the keyboard. ---
spacing=$(((WIDTH - 157) / 2))
# Counts the pieces of each column in a screenshot (PPM on stdin): a piece covers some nine hundred
# pixels of its own patch (the outer half of a corner, the centre's waist), the cursor's rings at most 150.
count_columns='
import sys
data = sys.stdin.buffer.read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
if fields[3] != b"255":
    sys.exit("screenshot is not 8 bits per channel")
width = int(fields[1])
x0, top, spacing = (int(a) for a in sys.argv[1:4])
green = bytes((0x32, 0x82, 0x32))
patches = [(20, 40, 29, 71), (20, 140, 29, 71), (109, 40, 29, 71), (109, 140, 29, 71), (50, 112, 59, 28)]
counts = []
for k in range(3):
    n = 0
    for px, py, w, h in patches:
        ink = 0
        for y in range(top + py, top + py + h):
            row = pos + 3 * (y * width + x0 + px + k * spacing)
            ink += sum(data[i:i + 3] != green for i in range(row, row + 3 * w, 3))
        n += ink > 300
    counts.append(str(n))
print(" ".join(counts))
'
counts=""
read_counts() {
  counts="$(import -window root -depth 8 ppm:- | /usr/bin/python3 -c "$count_columns" "$X" "$top" "$spacing")"
}
total() { local a b c; read -r a b c <<<"$1"; echo $((a + b + c)); }
boxes() { xdotool search --onlyvisible --name '^12Pommlet$' 2>/dev/null | wc -l; }
# The winning misere move (column, count) for the counts, from the tests' one perfect player.
winning_move() {
  local col n verdict
  read -r col n verdict < <("$nim_move" "$@") && [ "$verdict" = win ] && echo "$col $n"
}

read_counts
[ "$counts" = "3 4 5" ] || [ "$counts" = "4 5 3" ] || [ "$counts" = "5 3 4" ] || { echo "the board reads as $counts"; exit 1; }
for move in $(seq 12); do
  read -r -a cs <<<"$counts"
  read -r col n < <(winning_move "${cs[@]}") || { echo "no winning move from $counts"; exit 1; }
  first=0
  while [ "${cs[$first]}" -eq 0 ]; do first=$((first + 1)); done
  keys=(Home)
  for ((k = first + 1; k <= col; k++)); do [ "${cs[$k]}" -gt 0 ] && keys+=(Right); done
  keys+=(Up Up Up Up Up space)
  for ((i = 1; i < n; i++)); do keys+=(Down space); done
  keys+=(Return)
  xdotool key --delay 30 "${keys[@]}"
  cs[col]=$((cs[col] - n))
  mine="${cs[0]} ${cs[1]} ${cs[2]}"
  took() { read_counts; [ "$counts" = "$mine" ]; }
  wait_until took 200 || { echo "move $move: taking $n from column $((col + 1)) left $counts, not $mine"; exit 1; }
  if [ "$(total "$mine")" -eq 1 ]; then break; fi
  answered() { read_counts; [ "$(total "$counts")" -lt "$(total "$mine")" ]; }
  wait_until answered 300 || { echo "move $move: the computer never answered $mine"; exit 1; }
done

# One piece is left for the computer: it announces the human's win and stores it.
two_boxes() { [ "$(boxes)" -ge 2 ]; }
wait_until two_boxes 100 || { echo "no message box at the end of the game"; exit 1; }
grep -rqs '^HumaWin=1$' "$work/config" || { echo "the win was not stored"; grep -r Win "$work/config" || true; exit 1; }
kill -0 "$app_pid" || { echo "the game ended by itself"; exit 1; }
echo "game won from the keyboard"
