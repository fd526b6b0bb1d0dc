#!/usr/bin/env bash
# End to end under Xvfb, as a person at the keyboard: Ctrl+S through the real Save As dialog, Ctrl+P
# through the real print dialog into a PDF file, the caption unchanged, the recent file kept at exit.
set -euo pipefail
prog="$1"
work="$(mktemp -d)"
# The game and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT
fail() { echo "e2e: $*" >&2; [ -f "$work/app.log" ] && cat "$work/app.log" >&2; exit 1; }

# shellcheck source=../../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source=../../../scripts/lib/xwin.sh
. "$(dirname "$0")/../../../scripts/lib/xwin.sh"
start_xvfb "$work/xvfb.log" || fail "no X server"

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
cd "$work"
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!
started "$app_pid"

# The program acts once a dialog has closed: wait for what it does.
settle() { wait_until "$1"; }
# How many windows of the game are on screen (the main window, a dialog, an open menu).
windows_shown() { xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | wc -l; }
main="$(window 12Pommlet)" || fail "the game window never appeared"

# Ctrl+S: the Save As dialog proposes "Untitled"; a typed name is created empty, without extension.
save="$(open_with "$main" ctrl+s 'Save As')" || fail "Ctrl+S showed no Save As dialog"
keys "$save" ctrl+a
xdotool type --delay 20 "my game"
confirm 'Save As' "$save" || fail "the Save As dialog did not close"
# shellcheck disable=SC2016 # settle evaluates its argument each time it polls
settle '[ -f "$work/my game" ]' || fail "no file 'my game' was created: $(ls "$work")"
[ ! -s "$work/my game" ] || fail "the saved file is not empty"
[ "$(xdotool getwindowname "$main")" = 12Pommlet ] || fail "the caption changed to '$(xdotool getwindowname "$main")'"

# Ctrl+P: the print dialog, printing to a PDF file as no printer is installed.
print="$(open_with "$main" ctrl+p 'Print')" || fail "Ctrl+P showed no print dialog"
# It proposes a PDF file named after the document in the working folder: just confirm.
confirm 'Print' "$print" || fail "the print dialog did not close"
pdf="$work/my game.pdf"
# shellcheck disable=SC2016
settle 'pdfinfo "$pdf" >/dev/null 2>&1' || fail "no complete PDF file 'my game.pdf' was written: $(ls "$work")"
pdftoppm -r 1200 -x 0 -y 0 -W 900 -H 800 -png -singlefile "$pdf" "$work/page"
# Every pixel that is not white is board green, in a box of 480 x 392.
box="$(convert "$work/page.png" -fill white -opaque white -fuzz 0 -format '%@' info:)"
[ "${box%%+*}" = 480x392 ] || fail "the printed rectangle is $box, not 480x392"
other="$(convert "$work/page.png" -crop "$box" +repage -fill black -opaque '#328232' -fill white +opaque black \
          -format '%[fx:round(mean*w*h)]' info:)"
[ "$other" = 0 ] || fail "$other pixels of the rectangle are not board green"
[ "$(xdotool getwindowname "$main")" = 12Pommlet ] || fail "the caption changed after printing"

# File > Exit: the saved file is first in the recent-file list.
# shellcheck disable=SC2034 # read by the condition menu_open polls
shown="$(windows_shown)"
menu_open() {
  for _ in 1 2 3 4 5; do
    keys "$main" alt+f
    # shellcheck disable=SC2016
    wait_until '[ "$(windows_shown)" -gt "$shown" ]' 20 && return 0
  done
  return 1
}
menu_open || fail "Alt+F opened no menu"
xdotool key --clearmodifiers x
# shellcheck disable=SC2016
wait_until '! kill -0 "$app_pid" 2>/dev/null' 100 || fail "the game did not end by File > Exit"
wait "$app_pid" || fail "the game ended with status $?"
app_pid=""
grep -qx "File1=$work/my game" "$work/config/Vessamor/12Pommlet.conf" ||
  fail "the recent-file list is not as expected: $(cat "$work/config/Vessamor/12Pommlet.conf")"
echo "saved, printed and kept the recent file under Xvfb"
