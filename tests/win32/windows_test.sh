#!/usr/bin/env bash
# The Windows program's tests under Wine on a private Xvfb, all in one Wine session (a cold Wine start costs
# seconds): the imported DLLs; the core's and the board layer's tests as Windows programs; the board of a
# table of positions against the Linux program's, pixel for pixel; the real program driven as a person
# would (frame, menu prompts, dialogs from the keyboard and their sizes in pixels, a whole game won against
# the computer with the screen compared with the Linux program's at every turn, the registry afterwards);
# then the installer, the installed program and the uninstaller.
#   windows_test.sh WINDOWS_BUILD DIST_DIR BOARD_PNG SHOTS_DIR NIM_MOVE
# (BOARD_PNG and NIM_MOVE: the Linux test build's board_png and the tests' perfect player.)
set -euo pipefail
mkdir -p "$4"
# Absolute paths: the file tests run in a folder of their own.
build="$(realpath "$1")" dist="$(realpath "$2")" board_png="$(realpath "$3")" shots="$(realpath "$4")"
nim_move="$(realpath "$5")"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
exe="$build/win32/12Pommlet.exe"
probe="$build/tests/win32/pommlet_probe.exe"
work="$(mktemp -d)"
# Wine's server and every program of the prefix end first, then the processes started here (the X server
# last); each has exited before the folder goes (scripts/lib/procs.sh).
trap 'stop_wine_prefix; stop_cups; remove_work "$work"' EXIT
. "$here/../../scripts/lib/xvfb.sh"
. "$here/../../scripts/lib/wine.sh"
. "$here/../../scripts/lib/cups.sh"
fail() {
  echo "windows_test: $*" >&2
  exit 1
}
timed() {
  local name="$1" start=$SECONDS
  shift
  "$@"
  echo "windows_test: $name took $((SECONDS - start)) s"
}
# Windows programs end their lines with CR LF.
probe() { wine "$probe" "$@" | tr -d '\r'; }
field() { probe "$1" | sed -n "s/^$2 //p"; }

# --- The program needs only what every Windows has. ---
check_dlls() {
  local dll
  for f in "$exe" "$dist"/12Pommlet-*-setup.exe; do
    while read -r dll; do
      case "${dll,,}" in
        kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | \
          ole32.dll | oleaut32.dll | oleacc.dll | msvcrt.dll | version.dll | shlwapi.dll) ;;
        *) fail "$f imports $dll, which is not a system DLL" ;;
      esac
    done < <(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\tDLL Name: //p')
  done
  x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '\n' ' '
  echo
}
timed dlls check_dlls

start_xvfb "$work/xvfb.log"
timed wine-prefix start_wine_prefix "$work/prefix"

# --- The portable layers' own tests, as Windows programs. ---
timed core-tests wine "$build/tests/game/game_tests.exe" --gtest_brief=1
timed board-tests wine "$build/tests/board/board_tests.exe" --gtest_brief=1

# --- Pixels: the Windows board (the system's GDI) against the Linux board (our raster layer). ---
# Everywhere but under the three buttons, which each system draws its own way.
mask=(-fill black -draw 'rectangle 32,289 153,317' -draw 'rectangle 332,289 453,317' -draw 'rectangle 332,336 453,364')
same_pixels() {
  local n
  convert "$1" "${mask[@]}" "$work/a.png"
  convert "$2" "${mask[@]}" "$work/b.png"
  n="$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1 || true)"
  [ "$n" = "0" ] || { echo "$1 and $2 differ in $n pixels"; return 1; }
}
pixels() {
  local positions=()
  # The front ends' one table of positions.
  mapfile -t positions < <(grep -v '^#' "$here/../support/positions.txt")
  mkdir -p "$work/win" "$work/linux"
  wine "$build/tests/win32/board_bmp.exe" "Z:$work/win" "${positions[@]}"
  QT_QPA_PLATFORM=offscreen "$board_png" "$work/linux" "${positions[@]}"
  for p in "${positions[@]}"; do
    same_pixels "$work/win/${p//:/-}.bmp" "$work/linux/${p//:/-}.png" || fail "position $p"
  done
  echo "${#positions[@]} positions alike"
}
timed pixels pixels

# --- The program, as a person uses it. ---
app_pid=""
start_program() {
  wine "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
  started "$app_pid"
  wait_until 'probe frame >/dev/null 2>&1' 150 || fail "the main window of $1 did not show"
  # No window manager gives the keyboard focus: give it ourselves.
  local wid
  wid="$(xdotool search --name '^12Pommlet$' | head -1)"
  xdotool windowfocus --sync "$wid"
}
exit_program() {
  xdotool key --clearmodifiers alt+f x
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
}
status_is() { [ "$(field frame status)" = "$1" ]; }
focus_is() { [ "$(field focus focus)" = "$1" ]; }
board_has() { grep -q "$1" <<<"$(probe board)"; }
dialog_open() { probe dialog "$1" >"$work/dialog.txt" 2>/dev/null; }
# "control ID|checked C|focus F|TEXT" of the dialog read last.
control() { grep "^control $1|" "$work/dialog.txt"; }
# A key's values as `wine reg query` lists them, judged by what it prints: on a loaded machine Wine may
# end a query with an error status after printing it all.
reg_query() { { wine reg query "$1" 2>/dev/null || true; } | tr -d '\r'; }
settings() { reg_query 'HKCU\Software\Vessamor\12Pommlet\Settings'; }
# The values one query read, once a query has answered with any.
stored=""
read_settings() { stored="$(settings)"; grep -q 'REG_' <<<"$stored"; }
# A key's values into a file, once a query has answered with any.
query_into() { reg_query "$2" >"$1"; grep -q 'REG_' "$1"; }
stores_fast() { read_settings && grep -qE 'Speed +REG_DWORD +0x2$' <<<"$stored"; }

window() {
  start_program "$exe"
  local frame
  frame="$(probe frame)"
  echo "$frame"
  # Caption, system menu and minimize box (0x00CA0000) on a visible window; no sizing border, no maximize box.
  [ $(($(sed -n 's/^style //p' <<<"$frame") & 0x00FF0000)) = $((0x00CA0000)) ] || fail "the window's style"
  grep -qx 'title 12Pommlet' <<<"$frame" || fail "the caption"
  grep -qx 'status Ready' <<<"$frame" || fail "the status bar does not say Ready"
  grep -qx 'system-size grey' <<<"$frame" || fail "the window can be sized"
  grep -qx 'system-maximize grey' <<<"$frame" || fail "the window can be maximized"
  grep -qE '^board -?[0-9]+ -?[0-9]+ 480 392$' <<<"$frame" || fail "the board is not 480 x 392"
  grep -qE '^client -?[0-9]+ -?[0-9]+ 480 ' <<<"$frame" || fail "the window was not fitted to the board form"
  # The program's icon: the 32 x 32 picture in 16 colours, then the picture generator's at 16, 24, 48 and 256
  # in full colour, each loaded at its own size.
  probe icon "$(winepath -w "$exe")" >"$work/icon.txt"
  printf 'picture %s\n' "32 32 4 loads 32 32" "16 16 32 loads 16 16" "24 24 32 loads 24 24" "48 48 32 loads 48 48" \
    "256 256 32 loads 256 256" | diff - "$work/icon.txt" || fail "the icon's pictures"
  import -window root "$shots/main-window.png"

  # Menu prompts in the status bar, and "Ready" again when the menu closes.
  xdotool key --clearmodifiers alt+f
  wait_until 'status_is "Do you really want to give up?"' || fail "no prompt for Give up: $(field frame status)"
  xdotool key Down
  wait_until 'status_is "Game Options to choose"' || fail "no prompt for Option: $(field frame status)"
  xdotool key Escape Escape
  wait_until 'status_is Ready' || fail "the status bar does not say Ready after the menu"

  # Ctrl+P opens the system's print dialog. Wine has no printer here, and its dialog says so: the page
  # itself cannot be seen under Wine.
  xdotool key --clearmodifiers ctrl+p
  wait_until 'dialog_open Print' || fail "Ctrl+P did not open the print dialog"
  xdotool key Return
  wait_until '! dialog_open Print' || fail "the print dialog did not close"
}
timed window window

dialogs() {
  # Option, from the keyboard: focus starts on OK; Tab, Tab reaches the checked speed; Down picks Fast.
  xdotool key --clearmodifiers alt+f o
  wait_until 'dialog_open Option' || fail "the Option dialog did not open"
  grep -qx 'client 243 140' "$work/dialog.txt" || fail "Option is not 162 x 86 dialog units: $(head -1 "$work/dialog.txt")"
  control 1005 | grep -q '|checked 1|' || fail "Normal is not checked"
  control 1 | grep -q '|focus 1|' || fail "the focus does not start on OK"
  xdotool key Tab Tab
  wait_until 'dialog_open Option && control 1005 | grep -q "|focus 1|"' || fail "Tab does not reach the speed"
  xdotool key Down
  wait_until 'dialog_open Option && control 1006 | grep -q "|checked 1|focus 1|"' || fail "Down does not pick Fast"
  import -window root "$shots/option-dialog.png"
  xdotool key Return
  wait_until '! dialog_open Option' || fail "Return did not close Option"
  wait_until stores_fast || fail "Speed is not stored as 2: $stored"

  # Results and How to play: their sizes in pixels are those of their dialog units.
  xdotool key --clearmodifiers alt+f r
  wait_until 'dialog_open Results' || fail "the Results dialog did not open"
  grep -qx 'client 243 164' "$work/dialog.txt" || fail "Results is not 162 x 101 dialog units"
  control 1008 | grep -q '|0$' || fail "the computer's tally does not show 0"
  xdotool key Escape
  wait_until '! dialog_open Results' || fail "Esc did not close Results"
  xdotool key --clearmodifiers alt+h h
  wait_until 'dialog_open "About 12Pommlet"' || fail "How to play did not open"
  grep -qx 'client 353 457' "$work/dialog.txt" || fail "How to play is not 235 x 281 dialog units"
  import -window root "$shots/how-to-play.png"
  xdotool key Return
  wait_until '! dialog_open "About 12Pommlet"' || fail "Return did not close How to play"
}
timed dialogs dialogs

keys() {
  # Tab goes from the board through the enabled buttons (only "Computer start" before a game) and back.
  wait_until 'focus_is "12PommletBoard 0"' || fail "the board does not have the focus: $(field focus focus)"
  xdotool key Tab
  wait_until 'focus_is "Button 1000"' || fail "Tab from the board does not reach Computer start"
  xdotool key Tab
  wait_until 'focus_is "12PommletBoard 0"' || fail "Tab from Computer start does not come back to the board"
  xdotool key shift+Tab
  wait_until 'focus_is "Button 1000"' || fail "Shift+Tab from the board does not reach Computer start"
  xdotool key Tab
  wait_until 'focus_is "12PommletBoard 0"' || fail "Tab does not come back to the board"
  # The cursor: Home, then Right to the next column; Space selects its piece, Return takes it.
  xdotool key Home Right
  wait_until 'board_has "^item [0-9]*|Column 2, Pommlet 1 of [0-9]|role 34|selected 0|focused 1|"' ||
    fail "Home, Right does not put the cursor on column 2's first piece"
  xdotool key space
  wait_until 'board_has "^item [0-9]*|Column 2, Pommlet 1 of [0-9], selected|role 34|selected 1|focused 1|"' ||
    fail "Space does not select the cursor's piece"
  xdotool key Return
  # The computer may answer before the board is read again: its move follows ours in the description.
  wait_until 'board_has "^description \(You took 1 from column 2\|Computer took\)"' ||
    fail "Return does not take the selection"
  wait_until 'board_has "^description Computer took"' || fail "the computer does not answer"
  # Ctrl+N: a new game on a full board.
  xdotool key --clearmodifiers ctrl+n
  wait_until 'board_has "^description New game\. " && board_has "|count 12|"' || fail "Ctrl+N did not start a new game"
  # The focus to the button: the cursor is drawn only while the board has the focus, and the game below is
  # played with the mouse, whose first click puts the cursor away.
  xdotool key Tab
  wait_until 'focus_is "Button 1000"' || fail "Tab does not reach Computer start"
}
timed keys keys

game() {
  mkdir -p "$work/game" "$work/game-linux"
  python3 "$here/play_game.py" "$probe" "$work/game" "$nim_move" | tee "$work/game.txt"
  grep -q '^message Congratulations!!' "$work/game.txt" || fail "the game did not end in a win"
  import -window root "$shots/end-of-game.png"
  xdotool key Return
  wait_until '! probe message >/dev/null 2>&1' || fail "Return did not close the message"
  # The win is in the registry; the computer's tally was only ever read, and reads write no value.
  wait_until read_settings || fail "the settings cannot be read"
  echo "$stored"
  grep -qE 'HumaWin +REG_DWORD +0x1$' <<<"$stored" || fail "HumaWin is not 1"
  ! grep -q CompWin <<<"$stored" || fail "CompWin was written without a computer win"
  # Every board the game showed, against the Linux program's board of the same position.
  local positions=() files=() p f
  while read -r _ p f; do
    positions+=("$p")
    files+=("$f")
  done < <(grep '^position ' "$work/game.txt")
  QT_QPA_PLATFORM=offscreen "$board_png" "$work/game-linux" "${positions[@]}"
  for i in "${!positions[@]}"; do
    p="${positions[$i]}"
    same_pixels "${files[$i]}" "$work/game-linux/${p//:/-}.png" || fail "the screen at position $p"
  done
  echo "${#positions[@]} screens alike"
  exit_program
}
timed game game

# --- Files and the command line. ---
files() {
  # The file dialogs start in the program's current folder.
  mkdir -p "$work/docs"
  cd "$work/docs"
  echo "not ours" >data.txt
  start_program "$exe"
  # Ctrl+S on a new document proposes "Untitled", all files, and writes an empty file of exactly that name.
  xdotool key --clearmodifiers ctrl+s
  wait_until 'dialog_open "Save As"' || fail "Ctrl+S did not ask for a name"
  control 1148 | grep -q '|Untitled$' || fail "Save As does not propose Untitled"
  control 1136 | grep -q '|All Files (\*\.\*)$' || fail "Save As offers more than all files"
  xdotool key Return
  wait_until '[ -f Untitled ] && ! dialog_open "Save As"' || fail "Untitled was not saved"
  [ ! -s Untitled ] || fail "the saved file is not empty"
  # Ctrl+O takes a file's name; Ctrl+S then never writes over what it holds: it asks for a name again.
  xdotool key --clearmodifiers ctrl+o
  wait_until 'dialog_open Open' || fail "Ctrl+O did not open the Open dialog"
  xdotool type data.txt
  xdotool key Return
  wait_until '! dialog_open Open' || fail "the Open dialog did not close"
  xdotool key --clearmodifiers ctrl+s
  wait_until 'dialog_open "Save As"' || fail "Ctrl+S after opening a file that holds data did not ask for a name"
  xdotool key Escape
  wait_until '! dialog_open "Save As"' || fail "Esc did not close Save As"
  [ "$(cat data.txt)" = "not ours" ] || fail "the opened file was written over"
  [ "$(probe frame | sed -n 's/^title //p')" = 12Pommlet ] || fail "the caption changed"
  exit_program
  # The recent-file list, rewritten at exit: the latest first.
  wait_until "query_into '$work/recent.txt' 'HKCU\\Software\\Vessamor\\12Pommlet\\Recent File List'" ||
    fail "the recent-file list cannot be read"
  grep -qE 'File1 +REG_SZ +Z:.*\\data\.txt$' "$work/recent.txt" || fail "File1 is not data.txt: $(cat "$work/recent.txt")"
  grep -qE 'File2 +REG_SZ +Z:.*\\Untitled$' "$work/recent.txt" || fail "File2 is not Untitled"
  # PreviewPages is written at exit only when it is not 0.
  wait_until read_settings || fail "the settings cannot be read"
  ! grep -q PreviewPages <<<"$stored" || fail "PreviewPages was written as 0"

  # The command line, read as Windows programs read it: flags the program does not know are passed over,
  # the first name is the document, /p prints on the default printer and /pt on the printer named (Wine
  # has none here: each says so, status 1). Each case: the exit status | what shows (the main window, a
  # message box, or an answer without a window, matched by an extended regex) | the arguments.
  local cases=(
    "0|says:^12Pommlet 1\.0\.2\.0$|--version"
    "0|says:^       12Pommlet /pt FILE PRINTER \[DRIVER PORT\]$|--help /x"
    "0|window|/x"
    "0|window|--screenshot"
    "0|window|--no-such-option data.txt"
    "0|window|data.txt missing.txt Untitled"
    "0|window|/P data.txt"
    "1|box:^message Cannot open .*missing\.txt|missing.txt data.txt"
    "1|box:no default printer|/p Untitled"
    "1|box:no default printer|Untitled -p"
    "1|box:The printer \"Nowhere\" cannot be found|/pt Untitled Nowhere winspool LPT1:"
    "2|says:'/pt' needs a printer's name|/pt Untitled"
    "2|says:'/p' needs a file name|/x /p"
  )
  local row status what args out app_status
  for row in "${cases[@]}"; do
    IFS='|' read -r status what args <<<"$row"
    out="" app_status=0
    if [[ "$what" == says:* ]]; then
      # shellcheck disable=SC2086 # the arguments are words on purpose
      out="$(wine "$exe" $args 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}")" || app_status=$?
      grep -qE "${what#says:}" <<<"$out" || fail "12Pommlet $args said: $out"
    else
      # shellcheck disable=SC2086
      wine "$exe" $args &
      app_pid=$!
      started "$app_pid"
      wait_until 'probe frame >/dev/null 2>&1 || probe message >/dev/null 2>&1' 150 || fail "12Pommlet $args showed nothing"
      if [ "$what" = window ]; then
        ! probe message >/dev/null 2>&1 || fail "12Pommlet $args told: $(probe message)"
        xdotool windowfocus --sync "$(xdotool search --name '^12Pommlet$' | head -1)"
        xdotool key --clearmodifiers alt+f x
      else
        out="$(probe message)"
        grep -qE "${what#box:}" <<<"$out" || fail "12Pommlet $args told: $out"
        xdotool key Return
      fi
      wait "$app_pid" || app_status=$?
      app_pid=""
    fi
    [ "$app_status" = "$status" ] || fail "12Pommlet $args ended with status $app_status, not $status"
  done
  cd "$here"
}
timed files files

# --- The shell around the board as the front ends' one table of it says (tests/support/shell_steps.txt:
# menus and their prompts, the dialogs, message boxes, the store, what a reader is told, the document), on
# a settings key and in a folder of their own, the file dialogs starting in that folder; the program's key
# as the steps before left it is put back afterwards for the steps after. ---
# Each judged by what it did, not by Wine's exit status (see reg_query).
program_key='HKCU\Software\Vessamor\12Pommlet'
settings_before=""
settings_back() { read_settings && [ "$stored" = "$settings_before" ]; }
program_key_gone() {
  wine reg delete "$program_key" /f >/dev/null 2>&1 || true
  { wine reg query "$program_key" 2>&1 || true; } | grep -q 'Unable to find'
}
shell_steps() {
  wait_until read_settings || fail "the settings cannot be read"
  settings_before="$stored"
  wine reg export "$program_key" "$work/program-key.reg" /y >/dev/null 2>&1 || true
  # reg writes UTF-16.
  iconv -f UTF-16 -t UTF-8 "$work/program-key.reg" | grep -q '^"HumaWin"=dword:' || fail "the program's key was not exported"
  wait_until program_key_gone || fail "the program's key cannot be deleted"
  # Without a folder visited last, a file dialog starts in the program's current folder.
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\ComDlg32\LastVisitedMRU' /f >/dev/null 2>&1 || true
  mkdir -p "$work/shell-steps"
  python3 "$here/shell_steps.py" "$here/../support/shell_steps.txt" "$exe" "$probe" "$work/shell-steps" ||
    fail "the shell's table of behaviour"
  wait_until program_key_gone || fail "the program's key cannot be deleted"
  wine reg import "$work/program-key.reg" >/dev/null 2>&1 || true
  wait_until settings_back || fail "the settings were not put back: $stored"
}
timed shell-steps shell_steps

# --- The installer: silent, per user; the installed program starts; the uninstaller leaves nothing. ---
# A running copy is closed before its files are replaced or removed; a file that stays in use stops the
# installer or the uninstaller before it changes anything.
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\12Pommlet'
inst="" menu=""
installed_files=(12Pommlet.exe LICENSE.txt Uninstall.exe)
# The silent installer, waited for; its exit status.
run_setup() {
  local status=0
  wine "$(ls "$dist"/12Pommlet-*-setup.exe)" /S || status=$?
  return "$status"
}
# The silent uninstaller, run in place so that it is waited for (it then leaves itself); its exit status.
run_uninstaller() {
  local status=0
  wine "$inst/Uninstall.exe" /S "_?=$(winepath -w "$inst")" || status=$?
  return "$status"
}
# The silent uninstaller as the Apps entry runs it: it copies itself away and removes everything.
uninstall_all() {
  wine "$inst/Uninstall.exe" /S
  wait_until "[ ! -e '$inst' ]" 300 || fail "the uninstaller left $(ls -A "$inst")"
  [ ! -e "$menu/12Pommlet.lnk" ] || fail "the shortcut is still there"
  ! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is still there"
}
all_installed() {
  for f in "${installed_files[@]}"; do
    [ -f "$inst/$f" ] || fail "$1: $f missing in $inst"
  done
  [ -f "$menu/12Pommlet.lnk" ] || fail "$1: no Start-menu shortcut"
  wait_until "query_into '$work/uninstall.txt' '$key'" || fail "$1: the uninstall entry cannot be read"
}
# The installed program's file kept open by another program until release_file.
hold_file() {
  rm -f "$work/hold" "$work/held.txt"
  mkfifo "$work/hold"
  wine "$probe" hold "$(winepath -w "$1")" <"$work/hold" >"$work/held.txt" 2>&1 &
  started $!
  exec 7>"$work/hold"
  wait_until "grep -q held '$work/held.txt'" 150 || fail "the probe did not hold $1: $(cat "$work/held.txt")"
}
release_file() { exec 7>&-; }
# "KEYS|CAPTION": keys that open a modal dialog over the program, once it shows; nothing for "".
open_window() {
  [ -n "$1" ] || return 0
  local key_list
  read -r -a key_list <<<"${1%|*}"
  xdotool key --clearmodifiers "${key_list[@]}"
  wait_until "dialog_open '${1#*|}'" 150 || fail "${key_list[*]} did not open ${1#*|}"
}
# The program started last has ended by itself (closed by the installer), with status 0.
program_closed() {
  wait_until "! kill -0 $app_pid 2>/dev/null" 300 || fail "$1 did not close the running copy"
  wait "$app_pid" || fail "the running copy, closed by $1, ended with status $?"
  app_pid=""
}

installer() {
  local local_dir status
  local_dir="$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')"
  inst="$(winepath -u "$local_dir\\Programs\\12Pommlet")"
  menu="$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs")"
  run_setup || fail "the installer ended with status $?"
  all_installed "installed"
  cmp -s "$inst/12Pommlet.exe" "$exe" || fail "the installed program is not the one built"
  # The licence in CR LF lines, otherwise as written.
  sed 's/$/\r/' "$here/../../LICENSE" | cmp -s - "$inst/LICENSE.txt" || fail "LICENSE.txt is not the licence in CR LF lines"
  # One name for the Apps entry and the shortcut; the size in KiB of what was installed.
  grep -qE 'DisplayName +REG_SZ +12Pommlet$' "$work/uninstall.txt" || fail "the uninstall entry's name: $(cat "$work/uninstall.txt")"
  grep -qE 'DisplayVersion +REG_SZ +1\.0\.2\.0$' "$work/uninstall.txt" || fail "no version in the uninstall entry"
  grep -qE 'Publisher +REG_SZ +Vessamor$' "$work/uninstall.txt" || fail "no publisher in the uninstall entry"
  local size bytes
  size="$(sed -n 's/^ *EstimatedSize *REG_DWORD *//p' "$work/uninstall.txt")"
  bytes="$(cat "${installed_files[@]/#/$inst/}" | wc -c)"
  if [ -z "$size" ] || [ $((size)) -ne $(((bytes + 1023) / 1024)) ]; then
    fail "EstimatedSize is '$size', the files have $bytes bytes"
  fi
  start_program "$inst/12Pommlet.exe"
  exit_program
  uninstall_all
  wait_until read_settings || fail "the uninstaller took the settings"
  grep -qE 'HumaWin +REG_DWORD +0x1$' <<<"$stored" || fail "the uninstaller took the settings"

  # Installing and uninstalling while the installed program runs, also with a dialog or a message box open:
  # it is closed, then its files are replaced or removed.
  local open_with
  for open_with in "" "alt+f r|Results" "alt+h h|About 12Pommlet" "ctrl+p|Print"; do
    run_setup || fail "the installer ended with status $?"
    start_program "$inst/12Pommlet.exe"
    open_window "$open_with"
    run_setup || fail "the installer over a running copy ($open_with) ended with status $?"
    program_closed "the installer ($open_with)"
    all_installed "installed over a running copy ($open_with)"
    start_program "$inst/12Pommlet.exe"
    open_window "$open_with"
    uninstall_all
    program_closed "the uninstaller ($open_with)"
  done

  # A file another program keeps open: the installer and the uninstaller stop, say why (status 2) and
  # leave every file and the entry as they were.
  run_setup || fail "the installer ended with status $?"
  rm "$inst/LICENSE.txt"
  hold_file "$inst/12Pommlet.exe"
  status=0
  run_setup || status=$?
  [ "$status" = 2 ] || fail "the installer over a file in use ended with status $status"
  [ ! -e "$inst/LICENSE.txt" ] || fail "the installer wrote files while the program's file was in use"
  status=0
  run_uninstaller || status=$?
  [ "$status" = 2 ] || fail "the uninstaller of a file in use ended with status $status"
  installed_files=(12Pommlet.exe Uninstall.exe)
  all_installed "uninstalled while in use"
  installed_files=(12Pommlet.exe LICENSE.txt Uninstall.exe)
  release_file
  run_setup || fail "the installer after the file was let go ended with status $?"
  all_installed "installed again"
  uninstall_all
}
timed installer installer

# --- The shell around the board: the status bar's panes, what a reader is told of the board, Ctrl+N. ---
# The lock-key panes end inside the window as it is shown (shrunk to the board form), each as wide as
# its text needs.
status_panes() {
  start_program "$exe"
  local frame width edges
  frame="$(probe frame)"
  width="$(sed -n 's/^status-width //p' <<<"$frame")"
  read -r -a edges <<<"$(sed -n 's/^panes //p' <<<"$frame")"
  [ "${#edges[@]}" = 4 ] || fail "the status bar has not four panes: ${edges[*]}"
  if [ "${edges[3]}" -gt "$width" ] || [ "${edges[3]}" -lt $((width - 2)) ]; then
    fail "the last pane ends at ${edges[3]}, the status bar is $width wide"
  fi
  for i in 1 2 3; do
    [ $((edges[i] - edges[i - 1])) -ge 16 ] || fail "pane $i is $((edges[i] - edges[i - 1])) pixels wide: ${edges[*]}"
  done
  exit_program
}
timed status-panes status_panes

# The board's name and help come from the board layer, and the first line said tells the keys.
reader_lines() {
  start_program "$exe"
  local keys='Arrow keys move, Space selects, Return takes.'
  probe board >"$work/board.txt"
  grep -q '^list Board|' "$work/board.txt" || fail "the board's name: $(head -1 "$work/board.txt")"
  grep -qxF "help $keys" "$work/board.txt" || fail "the board's help: $(grep '^help' "$work/board.txt")"
  grep -qE "^description New game\. Columns: [345], [345], [345]\. $keys\$" "$work/board.txt" ||
    fail "the first line does not tell the keys: $(grep '^description' "$work/board.txt")"
  exit_program
}
timed reader-lines reader_lines

# Ctrl+N starts a document without a name: after a file was opened, the next Ctrl+S asks for a name
# (proposing "Untitled") instead of writing that file again.
new_forgets_name() {
  mkdir -p "$work/new-doc"
  cd "$work/new-doc"
  : >opened.txt
  start_program "$exe"
  xdotool key --clearmodifiers ctrl+o
  wait_until 'dialog_open Open' || fail "Ctrl+O did not open the Open dialog"
  # The whole name: the dialog starts in the folder it was last used in (an earlier step's), not this one.
  xdotool type "$(winepath -w "$PWD/opened.txt")"
  xdotool key Return
  wait_until '! dialog_open Open' || fail "the Open dialog did not close"
  xdotool key --clearmodifiers ctrl+n
  wait_until 'board_has "^description New game\. " && board_has "|count 12|"' || fail "Ctrl+N did not start a new game"
  rm opened.txt
  xdotool key --clearmodifiers ctrl+s
  wait_until 'dialog_open "Save As" || [ -e opened.txt ]' || fail "Ctrl+S after Ctrl+N did nothing"
  [ ! -e opened.txt ] || fail "Ctrl+S after Ctrl+N wrote the file opened before"
  control 1148 | grep -q '|Untitled$' || fail "Save As after Ctrl+N does not propose Untitled"
  xdotool key Escape
  wait_until '! dialog_open "Save As"' || fail "Esc did not close Save As"
  if [ -e opened.txt ] || [ -e Untitled ]; then fail "a cancelled save wrote a file"; fi
  exit_program
  cd "$here"
}
timed new-forgets-name new_forgets_name

# --- Printing on a real print queue: a CUPS server of the test's own with a PDF printer, the default
# (scripts/lib/cups.sh), which Wine's printing finds as Windows programs find theirs. `/p FILE` prints on
# it without a window; Ctrl+P opens the print dialog on it and Return prints. Each page is read back from
# the PDF the printer wrote: one rectangle of board green, 480 x 392 printer pixels, at the top-left of
# the printable area, nothing else. After the steps that need no printer at all. ---
print_queue() {
  if ! cups_possible; then
    echo "windows_test: printing on a real queue skipped: it needs root and Debian's cups and printer-driver-cups-pdf"
    return 0
  fi
  start_cups "$work/cups" || fail "no print server"
  mkdir -p "$work/print"
  cd "$work/print"
  : >game.pom
  local status=0 why
  wine "$exe" /p game.pom >"$work/app.log" 2>&1 || status=$?
  [ "$status" = 0 ] || fail "/p ended with status $status: $(probe message 2>/dev/null || true)"
  printed_pdf || fail "/p: no page came out of the printer"
  why="$(check_printed_page "$printed" 480 392 300)" || fail "/p: $why"
  rm -f "$work/cups/pdf/"*

  start_program "$exe"
  xdotool key --clearmodifiers ctrl+p
  wait_until 'dialog_open Print' || fail "Ctrl+P did not open the print dialog"
  grep -q 'Pommlet-PDF' "$work/dialog.txt" || fail "the print dialog does not offer the default printer: $(cat "$work/dialog.txt")"
  xdotool key Return
  wait_until '! dialog_open Print' || fail "the print dialog did not close"
  printed_pdf || fail "Ctrl+P: no page came out of the printer"
  why="$(check_printed_page "$printed" 480 392 300)" || fail "Ctrl+P: $why"
  exit_program
  stop_cups || fail "the print server did not end"
  unset CUPS_SERVER
  cd "$here"
}
timed print-queue print_queue

# --- Sharp at every display scale. ---
# The program is aware of the display's scale (LogPixels): at each, the board is drawn at floor(dpi / 96)
# screen pixels for each of its 480 x 392, centred on its green, the dialogs are laid out in the scale's
# dialog units, and a click at the centre of a piece selects that piece. Wine's desktop keeps the scale it
# started with, so its server starts again for each; the largest window needs a larger screen than the
# other steps', on an X server of its own. The screenshots in between are MIFF, quick to write and read.
restart_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  wineserver -p
}
green='rgb(50,130,50)' # the board's background
# The picture $2 with the buttons that probe frame's report $1 lists masked out, each grown by $5 pixels on
# every side, into $3; $4 is "X Y", the picture's top-left corner on the screen.
mask_buttons() {
  local frame="$1" in="$2" out="$3" px py grow="$5" draw=() x y w h
  read -r px py <<<"$4"
  while read -r _ x y w h; do
    x=$((x - px - grow)) y=$((y - py - grow))
    draw+=(-draw "rectangle $x,$y $((x + w + 2 * grow - 1)),$((y + h + 2 * grow - 1))")
  done < <(sed -n 's/^button //p' <<<"$frame")
  convert "$in" -fill black "${draw[@]}" "$out"
}
at_scale() {
  local dpi="$1" frame scale bx by bw bh ox oy w h item name at x y cw ch bux buy n
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  restart_wine
  start_program "$exe"
  frame="$(probe frame)"
  [ "$(sed -n 's/^dpi //p' <<<"$frame")" = "$dpi" ] || fail "at $dpi dpi the window is drawn for $(sed -n 's/^dpi //p' <<<"$frame")"
  scale=$((dpi / 96 > 1 ? dpi / 96 : 1))
  read -r bx by bw bh <<<"$(sed -n 's/^board //p' <<<"$frame")"
  w=$((480 * scale)) h=$((392 * scale)) ox=$(((bw - 480 * scale) / 2)) oy=$(((bh - 392 * scale) / 2))
  if [ "$ox" -lt 0 ] || [ "$oy" -lt 0 ]; then
    fail "at $dpi dpi the board window ($bw x $bh) cannot hold the board at $scale"
  fi
  import -window root "$work/scale.miff"
  # Every board pixel a whole square: sampled down to the board's own pixels and up again, nothing changes
  # (but under the buttons, which the system draws at the screen's pixels, and the squares they cut).
  convert "$work/scale.miff" -crop "${w}x${h}+$((bx + ox))+$((by + oy))" +repage "$work/a.miff"
  convert "$work/a.miff" -sample '480x392!' -sample "${w}x${h}!" "$work/b.miff"
  mask_buttons "$frame" "$work/a.miff" "$work/a.miff" "$((bx + ox)) $((by + oy))" "$scale"
  mask_buttons "$frame" "$work/b.miff" "$work/b.miff" "$((bx + ox)) $((by + oy))" "$scale"
  n="$(compare -metric AE "$work/a.miff" "$work/b.miff" null: 2>&1 || true)"
  [ "$n" = 0 ] || fail "at $dpi dpi $n screen pixels are not in whole squares of $scale"
  # Around the board only its green (the buttons masked).
  convert "$work/scale.miff" -crop "${bw}x${bh}+${bx}+${by}" +repage "$work/c.miff"
  mask_buttons "$frame" "$work/c.miff" "$work/c.miff" "$bx $by" 0
  n="$(convert "$work/c.miff" -fill black -draw "rectangle $ox,$oy $((ox + w - 1)),$((oy + h - 1))" \
    -opaque "$green" -format '%[max]' info:)"
  [ "$n" = 0 ] || fail "at $dpi dpi the board is not centred on its green"
  # The window as a whole, for the side-by-side picture.
  read -r x y cw ch <<<"$(sed -n 's/^window //p' <<<"$frame")"
  convert "$work/scale.miff" -crop "${cw}x${ch}+${x}+${y}" +repage "$work/window-$dpi.png"

  # The Option dialog in the form's dialog units: 162 x 86 where the form's buttons are 81 x 18. The buttons
  # grow with the scale, by steps of Wine's bitmap dialog font (at 120 dpi already a third), never by much
  # more than the scale.
  read -r _ _ _ _ bux buy <<<"$(grep -m1 '^button ' <<<"$frame")"
  if [ "$dpi" -gt 96 ] && { [ "$bux" -le 122 ] || [ "$buy" -le 29 ]; }; then
    fail "at $dpi dpi the buttons are $bux x $buy, as at 96 dpi"
  fi
  [ "$bux" -le $((122 * dpi * 3 / 2 / 96)) ] || fail "at $dpi dpi the buttons are $bux wide"
  xdotool key --clearmodifiers alt+f o
  wait_until 'dialog_open Option' || fail "at $dpi dpi the Option dialog did not open"
  read -r cw ch <<<"$(sed -n 's/^client //p' "$work/dialog.txt")"
  if [ $((cw - 2 * bux)) -gt 2 ] || [ $((2 * bux - cw)) -gt 2 ] ||
    [ $((18 * ch - 86 * buy)) -gt 60 ] || [ $((86 * buy - 18 * ch)) -gt 60 ]; then
    fail "at $dpi dpi Option is $cw x $ch, the form's buttons $bux x $buy"
  fi
  import -window root "$work/option.miff"
  read -r x y cw ch <<<"$(sed -n 's/^window //p' <<<"$frame")"
  convert "$work/option.miff" -crop "${cw}x${ch}+${x}+${y}" +repage "$work/option-$dpi.png"
  xdotool key Escape
  wait_until '! dialog_open Option' || fail "at $dpi dpi Esc did not close Option"

  # A click at the centre of the first piece of a column of three selects that piece, which is drawn there.
  item="$(probe board | grep -m1 '^item [0-9]*|Column [0-9], Pommlet 1 of 3|')"
  name="$(cut -d'|' -f2 <<<"$item")"
  at="$(sed -n 's/.*|at //p' <<<"$item")"
  read -r x y w h <<<"$at"
  x=$((x + w / 2)) y=$((y + h / 2))
  n="$(convert "$work/scale.miff" -crop "1x1+$x+$y" -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:)"
  [ "$n" != 50,130,50 ] || fail "at $dpi dpi there is no piece at the centre of $name ($x, $y)"
  xdotool mousemove "$x" "$y" click 1
  wait_until "board_has '^${item%%|*}|$name, selected|role 34|selected 1|'" ||
    fail "at $dpi dpi a click at ($x, $y) did not select $name: $(probe board | grep selected)"
  exit_program
}
scales() {
  local display="$DISPLAY" dpi windows=() options=()
  start_xvfb "$work/xvfb-large.log" 2048x1536
  for dpi in 96 120 144 192; do
    timed "scale-$dpi" at_scale "$dpi"
    windows+=("$work/window-$dpi.png")
    options+=("$work/option-$dpi.png")
  done
  # The windows side by side, without and with the Option dialog.
  convert "${windows[@]}" -background black -gravity north +append +repage "$shots/scales.png"
  convert "${options[@]}" -background black -gravity north +append +repage "$shots/scales-option.png"
  # Back to 96 dpi on the first X server; a program after this step starts Wine's server again.
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true
  wineserver -w
  end_process "$xvfb_pid"
  DISPLAY="$display"
}
timed scales scales
