#!/usr/bin/env bash
# The test scripts' one clean-up (scripts/lib/procs.sh): when remove_work returns, every process the script
# started, and every process those started, has exited, and the folder is gone, though each of them still
# writes into it as it ends (as the game writes its profile and Xvfb its log on SIGTERM). Cases: a process
# that takes its time over SIGTERM, one that ignores it (killed after the deadline), one whose own child
# writes as it ends, a process that has already been waited for, and several at once.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR/../.. source=scripts/lib/procs.sh
. "$(dirname "$0")/../../scripts/lib/procs.sh"
END_WAIT_S=1
fail() { echo "procs: $*" >&2; exit 1; }

# A process that, told to end, goes on writing into DIR for a while, then writes its last file and exits.
# With ignore, it does not end on SIGTERM at all. Its first file says it is ready for the signal.
writer() {
  local dir="$1" how="${2:-}"
  if [ "$how" = ignore ]; then
    trap '' TERM
  else
    trap 'for i in 1 2 3 4 5; do mkdir -p "$dir/late/$i"; echo "$i" >"$dir/late/$i/file"; sleep 0.1; done; exit 0' TERM
  fi
  echo ready >"$dir/ready.$BASHPID"
  while :; do sleep 0.05; done
}
wait_ready() {
  local i
  for ((i = 0; i < 100; i++)); do
    [ "$(find "$1" -maxdepth 1 -name 'ready.*' | wc -l)" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "the writers did not start"
}
# The processes of the list still running (a zombie has exited: it only waits for its parent to reap it).
alive() {
  local p state
  for p in "$@"; do
    state="$(ps -o stat= -p "$p" 2>/dev/null || true)"
    if [ -n "$state" ] && [ "${state:0:1}" != Z ]; then echo "$p"; fi
  done
}

run_case() {
  local name="$1" work pids=() p t0=$SECONDS
  work="$(mktemp -d)"
  case "$name" in
    slow-exit)
      writer "$work" & pids+=("$!"); started "$!"
      wait_ready "$work" 1 ;;
    ignores-term)
      writer "$work" ignore & pids+=("$!"); started "$!"
      wait_ready "$work" 1 ;;
    child-writes)
      # The script notes only the parent; its child writes as it ends.
      bash -c '. "$1"; '"$(declare -f writer)"'; writer "$2" & wait' _ "$(dirname "$0")/../../scripts/lib/procs.sh" "$work" &
      pids+=("$!"); started "$!"
      wait_ready "$work" 1
      pids+=("$(pgrep -P "${pids[0]}")") ;;
    already-waited)
      sleep 0.1 & p=$!; started "$p"; wait "$p"
      writer "$work" & pids+=("$!"); started "$!"
      wait_ready "$work" 1 ;;
    several)
      for _ in 1 2 3; do writer "$work" & pids+=("$!"); started "$!"; done
      wait_ready "$work" 3 ;;
  esac
  remove_work "$work" || fail "$name: remove_work failed"
  [ ! -e "$work" ] || fail "$name: $work is still there: $(find "$work" | head -5)"
  [ -z "$(alive "${pids[@]}")" ] || fail "$name: still running: $(alive "${pids[@]}")"
  [ ${#started_procs[@]} -eq 0 ] || fail "$name: processes still noted"
  echo "$name: every process exited, the folder gone ($((SECONDS - t0)) s)"
}

for c in ${CASES:-slow-exit ignores-term child-writes already-waited several}; do run_case "$c" 2>&1; done
