#!/usr/bin/env bash
# The board on Wayland at display scales 1, 1.25, 1.5 and 2 (QT_SCALE_FACTOR; Weston's output stays at scale
# 1): in Weston nested in Xvfb, as wayland.sh runs it, the game's board on screen is board_png's picture of
# the full board, every board pixel a whole square of k x k device pixels (k the whole part of the scale), in
# the middle of its green on a whole device pixel, with nothing but green around it; the buttons, drawn at the
# system's scale, are left out of the comparison. A click on a piece selects that piece and changes nothing
# else on the board. Each screenshot is kept in SHOTS as wayland-scale-S.png, the four side by side in
# wayland-scales.png.
# Usage: wayland_scales.sh PROG BOARD_PNG SHOTS
set -euo pipefail
prog="$1" board_png="$2" shots="$3"
mkdir -p "$shots"
work="$(mktemp -d)"
# The games, Weston and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT

# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/game.sh
. "$(dirname "$0")/../../../scripts/lib/game.sh"
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/weston.sh
. "$(dirname "$0")/../../../scripts/lib/weston.sh"

# Each scale and the whole device pixels per board pixel expected there.
scales=("1 1" "1.25 1" "1.5 1" "2 2")

# The full board in each of its three column orders, as the desktop program draws it at scale 1.
mkdir "$work/ref"
rotations=(0 1 2)
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" "$board_png" "$work/ref" "${rotations[@]/%/:32231:0}" ||
  fail "board_png could not draw the full board"
read -r board_w board_h <<<"$(identify -format '%w %h' "$work/ref/0-32231-0.png")"

# The three buttons in board pixels (corners, inclusive), as the form lays them out at scale 1.
buttons=("32 289 153 317" "332 289 453 317" "332 336 453 364")

# Weston's window is large enough for the game's at scale 2, pointer corner included.
screen_w=1400 screen_h=1200
start_xvfb "$work/xvfb.log" "$((screen_w + 16))x$((screen_h + 16))" || fail "no X server"
start_weston "$screen_w" "$screen_h" || fail "Weston did not start"

export XDG_CONFIG_HOME="$work/config" HOME="$work" QT_QPA_PLATFORM=wayland
unset SESSION_MANAGER
# Weston draws the pointer into its output: it waits in the corner whenever the test reads the screen. (Once
# there, it is not moved again: a move with --sync to where the pointer already is can wait for long.)
park_pointer() { xdotool mousemove --sync $((screen_w - 5)) $((screen_h - 5)); }


# A button's place on screen, drawn at the system's scale from the view's corner (the green's), in device
# pixels from (OX, OY), with two device pixels more on each side for its rounded edges: "L,T R,B".
button_on_screen() {
  awk -v s="$s" -v a="$1" -v b="$2" -v c="$3" -v d="$4" -v ox="$5" -v oy="$6" 'BEGIN {
    printf "%d,%d %d,%d", ox + int(a * s) - 2, oy + int(b * s) - 2, ox + int((c + 1) * s) + 1, oy + int((d + 1) * s) + 1
  }'
}

# The mask at the place tried (bx, by), in the board's device pixels from its corner: each button as the
# board picture has it (k x k for each board pixel), and where it is on screen.
button_mask() {
  local b x0 y0 x1 y1
  mask=()
  for b in "${buttons[@]}"; do
    read -r x0 y0 x1 y1 <<<"$b"
    mask+=(-draw "rectangle $((x0 * k)),$((y0 * k)) $(((x1 + 1) * k - 1)),$(((y1 + 1) * k - 1))")
    mask+=(-draw "rectangle $(button_on_screen "$x0" "$y0" "$x1" "$y1" $((gx - bx)) $((gy - by)))")
  done
}

# The board's area at (bx, by) in a screenshot, masked, as raw RGB.
board_at() {
  convert "$1" -crop "$((board_w * k))x$((board_h * k))+$bx+$by" +repage -fill black "${mask[@]}" rgb:-
}
# The board of one rotation, each board pixel a k x k square, masked alike: made once for each mask.
reference_of() {
  local file="$work/ref-$s-$1-$((gx - bx))-$((gy - by)).rgb"
  [ -f "$file" ] || convert "$work/ref/$1-32231-0.png" -sample "$((k * 100))%" -fill black "${mask[@]}" rgb:"$file"
  echo "$file"
}
# The places to try: the green's box, less the board, shared alike, rounded down and up.
places() {
  local x y
  for x in $(printf '%s\n' $((gx + (gw - board_w * k) / 2)) $((gx + (gw - board_w * k + 1) / 2)) | uniq); do
    for y in $(printf '%s\n' $((gy + (gh - board_h * k) / 2)) $((gy + (gh - board_h * k + 1) / 2)) | uniq); do
      echo "$x:$y"
    done
  done
}

# A fresh screenshot with a green box large enough for the board at k. Sets gx gy gw gh; says what it saw in
# $seen.
view_shown() {
  local box
  shot "$work/screen.png"
  box="$(green_box "$work/screen.png")"
  read -r gx gy gw gh <<<"$box" || { seen="no green on the screen"; return 1; }
  seen="green ${gw}x${gh} at $gx,$gy"
  [ "$gw" -ge $((board_w * k)) ] && [ "$gh" -ge $((board_h * k)) ]
}
# Whether the board in the middle of the green, on a whole device pixel, is the full board in one of the
# rotations, pixel for pixel. Sets bx by, mask and rotation. With "report", when it is not, adds to $seen
# the rotation and place that came nearest.
board_matches() {
  local place r ref n best=""
  for place in $(places); do
    bx="${place%:*}" by="${place#*:}"
    button_mask
    board_at "$work/screen.png" >"$work/board.rgb"
    for r in "${rotations[@]}"; do
      ref="$(reference_of "$r")"
      if cmp -s "$work/board.rgb" "$ref"; then rotation="$r"; return 0; fi
      [ "${1:-}" = report ] || continue
      n="$(compare -metric AE -size "$((board_w * k))x$((board_h * k))" -depth 8 "rgb:$work/board.rgb" "rgb:$ref" \
        null: 2>&1 || true)"
      n="${n%% *}" n="${n%.*}"
      if [ -z "$best" ] || [ "$n" -lt "${best%% *}" ]; then best="$n pixels differ from rotation $r at $bx,$by"; fi
    done
  done
  [ "${1:-}" = report ] && seen="$seen; not the full board at $k x $k device pixels per board pixel: at best $best"
  return 1
}
board_found() { view_shown && board_matches; }

# Pixels in the green's box, less its edge pixels (which the menu and status bars may share), that are not
# the board's green once the board and the buttons are painted over in green: none, when all is well.
foreign_around() {
  local b x0 y0 x1 y1 cover=()
  cover=(-draw "rectangle $((bx - gx - 1)),$((by - gy - 1)) $((bx - gx + board_w * k - 2)),$((by - gy + board_h * k - 2))")
  for b in "${buttons[@]}"; do
    read -r x0 y0 x1 y1 <<<"$b"
    cover+=(-draw "rectangle $(button_on_screen "$x0" "$y0" "$x1" "$y1" -1 -1)")
  done
  convert "$1" -crop "$((gw - 2))x$((gh - 2))+$((gx + 1))+$((gy + 1))" +repage -fill "#$green" "${cover[@]}" \
    -fill white +opaque "#$green" -fill black -opaque "#$green" -format '%[fx:round(mean*w*h)]' info:
}

# The top-left slot of the first column holds a piece in every rotation. Slots start at x 20 and 80, y 40 and
# 140, the middle one at 50,90: the slot's area up to the next ones, in board pixels as X Y WIDTH HEIGHT, and
# the box of the piece's drawn pixels above the middle slot, where no other piece reaches.
read -r sx sy sw sh <<<"20 40 60 100"
piece_top() {
  convert "$work/ref/$1-32231-0.png" -crop "${sw}x50+$sx+$sy" +repage -fill white +opaque "#$green" \
    -fill black -opaque "#$green" -format '%@\n' info: |
    sed -E 's/^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$/\3 \4 \1 \2/' |
    { read -r x y w h && echo "$((sx + x)) $((sy + y)) $w $h"; }
}
slot_changed() {
  shot "$work/after.png"
  ! cmp -s <(convert "$work/before.png" -crop "$slot" +repage rgb:-) <(convert "$work/after.png" -crop "$slot" +repage rgb:-)
}
# The board's area with the buttons and the clicked piece's slot masked.
board_but_slot() {
  board_at "$1" | convert -size "$((board_w * k))x$((board_h * k))" -depth 8 rgb:- -fill black \
    -draw "rectangle $((sx * k)),$((sy * k)) $(((sx + sw) * k - 1)),$(((sy + sh) * k - 1))" rgb:-
}

summary=()
files=()
park_pointer
for row in "${scales[@]}"; do
  read -r s k <<<"$row"
  alive_context="scale $s: "
  QT_SCALE_FACTOR="$s" "$prog" >"$work/app.log" 2>&1 &
  app_pid=$!
  started "$app_pid"
  seen="nothing yet"
  wait_until view_shown 150 || { alive; fail "scale $s: no window with the board's green ($seen)"; }
  # The window has been shown; the board is in it within moments.
  found=0
  wait_until board_found 30 && found=1
  files+=("$shots/wayland-scale-$s.png")
  cp "$work/screen.png" "$shots/wayland-scale-$s.png"
  if [ "$found" = 0 ]; then
    alive
    board_matches report || true
    fail "scale $s: $seen (screenshot: $shots/wayland-scale-$s.png)"
  fi
  n="$(foreign_around "$work/screen.png")"
  [ "$n" = 0 ] || fail "scale $s: $n pixels around the board are not its green (screenshot: $shots/wayland-scale-$s.png)"

  # One click in the middle of the piece's drawn pixels, on the device pixel in the middle of that board
  # pixel's square: the picture of its slot changes, the rest of the board stays as it was.
  read -r px py pw ph <<<"$(piece_top "$rotation")"
  [ -n "$ph" ] || fail "no piece in the top-left slot of board_png's picture"
  cx=$((px + pw / 2)) cy=$((py + ph / 2))
  cp "$work/screen.png" "$work/before.png"
  slot="$((sw * k))x$((sh * k))+$((bx + sx * k))+$((by + sy * k))"
  xdotool mousemove --sync $((bx + cx * k + k / 2)) $((by + cy * k + k / 2)) click 1
  park_pointer
  wait_until slot_changed 100 || { alive; fail "scale $s: a click on board pixel $cx,$cy left the piece there as it was"; }
  cmp -s <(board_but_slot "$work/before.png") <(board_but_slot "$work/after.png") ||
    fail "scale $s: the click on board pixel $cx,$cy changed the board outside that piece"
  alive

  kill "$app_pid"
  status=0
  wait "$app_pid" || status=$?
  [ "$status" -eq 0 ] || fail "scale $s: the game ended with status $status on SIGTERM"
  summary+=("scale $s: green ${gw}x${gh} at $gx,$gy; board $((board_w * k))x$((board_h * k)) at $bx,$by, rotation $rotation; piece at board pixel $cx,$cy selected")
done

montage "${files[@]}" -tile "${#files[@]}x1" -geometry +8+8 -background gray50 "$shots/wayland-scales.png" ||
  fail "the montage could not be made"
printf 'on Wayland, %s\n' "${summary[@]}"
