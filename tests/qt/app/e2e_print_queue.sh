#!/usr/bin/env bash
# Printing on a real print queue: a CUPS server of the test's own with a PDF printer (scripts/lib/cups.sh),
# the default. `--print FILE` prints without a window; Ctrl+P in the game under Xvfb opens the print
# dialog on that printer and Return prints. Each page is read back from the PDF the printer wrote: one
# rectangle of board green, 480 x 392 printer pixels, at the top-left of the printable area, nothing else.
#   e2e_print_queue.sh PROG
set -euo pipefail
prog="$1"
work="$(mktemp -d)"
# The printer's settings file goes first, then the game, the print server and the X server end and have
# exited before their folder goes (scripts/lib/procs.sh).
trap 'stop_cups; remove_work "$work"' EXIT
fail() {
  echo "e2e: $*" >&2
  [ -f "$work/app.log" ] && cat "$work/app.log" >&2
  [ -f "$work/cups/log/error_log" ] && tail -n 20 "$work/cups/log/error_log" >&2
  exit 1
}

# shellcheck source=../../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# shellcheck source=../../../scripts/lib/xwin.sh
. "$(dirname "$0")/../../../scripts/lib/xwin.sh"
# shellcheck source=../../../scripts/lib/cups.sh
. "$(dirname "$0")/../../../scripts/lib/cups.sh"
if ! cups_possible; then
  echo "e2e: skipped: a print server of the test's own needs root and Debian's cups and printer-driver-cups-pdf"
  exit 77
fi
start_cups "$work/cups" || fail "no print server"
start_xvfb "$work/xvfb.log" || fail "no X server"

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
cd "$work"

# --- --print FILE: no window, the page on the default printer, status 0. ---
: >"$work/game.pom"
out="$("$prog" --print "$work/game.pom" 2>&1)" || fail "--print ended with status $?: $out"
[ "$out" = "12Pommlet: printed on Pommlet-PDF" ] || fail "--print said: $out"
printed_pdf || fail "--print: no page came out of the printer"
why="$(check_printed_page "$printed" 480 392 1200)" || fail "--print: $why"
rm -f "$work/cups/pdf/"*

# --- Ctrl+P in the game: the print dialog offers the default printer; Return prints on it. ---
"$prog" >"$work/app.log" 2>&1 &
app_pid=$!
started "$app_pid"
main="$(window 12Pommlet)" || fail "the game window never appeared"
print="$(open_with "$main" ctrl+p Print)" || fail "Ctrl+P showed no print dialog"
confirm Print "$print" || fail "the print dialog did not close"
printed_pdf || fail "Ctrl+P: no page came out of the printer"
why="$(check_printed_page "$printed" 480 392 1200)" || fail "Ctrl+P: $why"
[ "$(xdotool getwindowname "$main")" = 12Pommlet ] || fail "the caption changed after printing"
kill -0 "$app_pid" 2>/dev/null || fail "the game ended"
echo "printed on a CUPS queue by --print and by Ctrl+P: one green rectangle of 480 x 392 printer pixels each"
