#!/usr/bin/env bash
# Start-up time, resident memory and idle CPU of 12Pommlet against a bare Qt window, in one run.
# Usage: bench/startup/run_startup.sh [build folder with 12Pommlet, pommlet_baseline, first_frame] [runs]
set -euo pipefail
build="${1:-build/bench}"
runs="${2:-15}"
game="$build/12Pommlet"
base="$build/pommlet_baseline"
watch="$build/first_frame"
work="$(mktemp -d)"
# The X server ends, and has exited, before the folder goes (scripts/lib/procs.sh, from xvfb.sh).
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
trap 'remove_work "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# 1. Process start to the first painted frame, as the whole --screenshot run on the offscreen platform.
# The two programs take turns, so that load from elsewhere falls on both alike.
shot_us() {
  local t0 t1
  t0=$(now_ns); QT_QPA_PLATFORM=offscreen "$1" --screenshot "$work/shot.png" >/dev/null 2>&1; t1=$(now_ns)
  echo $(( (t1 - t0) / 1000 ))
}
for i in $(seq "$runs"); do
  shot_us "$game" >> "$work/shot.game"
  shot_us "$base" >> "$work/shot.base"
done
shot_game=$(median < "$work/shot.game"); shot_base=$(median < "$work/shot.base")

start_xvfb "$work/xvfb.log"

# 2. Process start until the board's green first shows on the X screen (both programs show it);
# 3. resident memory once the window is up; 4. CPU used over two idle seconds with no game
# running (first run of each).
frame_us() { QT_QPA_PLATFORM=xcb "$watch" "$1" 2>/dev/null; }
for i in $(seq "$runs"); do
  frame_us "$game" >> "$work/frame.game"
  frame_us "$base" >> "$work/frame.base"
done
frame_game=$(median < "$work/frame.game"); frame_base=$(median < "$work/frame.base")

mapped_once() {
  local prog="$1" name="$2" first="$3" t0 t1 pid wid rss cpu0 cpu1
  t0=$(now_ns)
  QT_QPA_PLATFORM=xcb "$prog" >/dev/null 2>&1 &
  pid=$!
  started "$pid"
  wid=""
  while [ -z "$wid" ]; do wid=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1 || true); done
  t1=$(now_ns)
  sleep 0.3
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  [ "$first" = 1 ] && sleep 2
  cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (t1 - t0) / 1000 )) $rss $((cpu1 - cpu0))"
}
for i in $(seq "$runs"); do
  mapped_once "$game" 12Pommlet "$i" >> "$work/map.game"
  mapped_once "$base" Baseline "$i" >> "$work/map.base"
done
column_median() { cut -d' ' -f"$2" "$1" | median; }
map_game=$(column_median "$work/map.game" 1); rss_game=$(column_median "$work/map.game" 2)
map_base=$(column_median "$work/map.base" 1); rss_base=$(column_median "$work/map.base" 2)
idle_game=$(head -n1 "$work/map.game" | cut -d' ' -f3); idle_base=$(head -n1 "$work/map.base" | cut -d' ' -f3)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-34s %12s %12s %8s\n' "median of $runs runs" 12Pommlet baseline ratio
printf '%-34s %10s us %10s us %8s\n' "--screenshot run (offscreen)" "$shot_game" "$shot_base" "$(ratio "$shot_game" "$shot_base")"
printf '%-34s %10s us %10s us %8s\n' "start to first frame (Xvfb)" "$frame_game" "$frame_base" "$(ratio "$frame_game" "$frame_base")"
printf '%-34s %10s us %10s us %8s\n' "start to window mapped (Xvfb)" "$map_game" "$map_base" "$(ratio "$map_game" "$map_base")"
printf '%-34s %10s kB %10s kB %8s\n' "resident memory after start" "$rss_game" "$rss_base" "$(ratio "$rss_game" "$rss_base")"
printf '%-34s %10s ticks %7s ticks\n' "CPU over 2 s idle, no game" "$idle_game" "$idle_base"
