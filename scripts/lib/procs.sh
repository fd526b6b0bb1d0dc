# shellcheck shell=bash
# Sourced by every test script that starts processes (xvfb.sh sources it, so every script with a display
# has it). One clean-up for all of them:
#   started PID...      notes processes the script started (start_xvfb and start_game note theirs);
#   end_process PID     ends one now: SIGTERM to it, up to END_WAIT_S seconds (5) for it to exit, then
#                       SIGKILL; then the same for whatever it had started that is still running (a D-Bus
#                       service, a browser's helpers); it returns once every one of them has exited, and
#                       reaps it when it is the script's child;
#   end_started         ends every process noted, last started first;
#   remove_work DIR     ends every process noted, then removes DIR.
# A process that writes its profile or its log as it exits has finished by the time its folder is
# removed. Each process is known by its number and its start time, so a number the system has given to
# another process since is never signalled.
END_WAIT_S="${END_WAIT_S:-5}"
started_procs=()

# A process's state letter and start time (clock ticks after boot), from /proc without a new process;
# nothing when it is gone. The name in the line may hold spaces and parentheses: the fields follow the
# last ") ".
proc_stat() {
  local line fields
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 0
  read -r -a fields <<<"${line##*) }"
  echo "${fields[0]} ${fields[19]}"
}

proc_start() {
  local stat
  stat="$(proc_stat "$1")"
  echo "${stat#* }"
}

started() {
  local pid
  for pid in "$@"; do started_procs+=("$pid:$(proc_start "$pid")"); done
}

# Whether a process noted as PID:START has exited: gone, another process by now, or a zombie.
proc_exited() {
  local stat
  stat="$(proc_stat "${1%%:*}")"
  [ -n "${1#*:}" ] && [ "${stat#* }" = "${1#*:}" ] && [ "${stat%% *}" != Z ] && return 1
  return 0
}

# Every process below PID, each as PID:START.
proc_descendants() {
  local child
  for child in $(pgrep -P "$1" 2>/dev/null || true); do
    echo "$child:$(proc_start "$child")"
    proc_descendants "$child"
  done
}

# Sends SIGNAL to a process noted as PID:START, unless it has exited.
proc_signal() { proc_exited "$2" || kill "-$1" "${2%%:*}" 2>/dev/null || true; }

# Waits until a process noted as PID:START has exited; with SIGTERM first, then SIGKILL after END_WAIT_S.
proc_end() {
  local tries=$((END_WAIT_S * 10)) i
  proc_signal TERM "$1"
  for ((i = 0; i < tries; i++)); do proc_exited "$1" && return 0; sleep 0.1; done
  echo "clean-up: ${1%%:*} did not end on SIGTERM within $END_WAIT_S s: killed" >&2
  proc_signal KILL "$1"
  for ((i = 0; i < 100; i++)); do proc_exited "$1" && return 0; sleep 0.1; done
  echo "clean-up: ${1%%:*} is still there after SIGKILL" >&2
  return 1
}

# PID, or PID:START as started notes it.
end_process() {
  local me="$1" below=() p status=0
  [[ "$me" == *:* ]] || me="$me:$(proc_start "$me")"
  mapfile -t below < <(proc_descendants "${me%%:*}")
  proc_end "$me" || status=1
  wait "${me%%:*}" 2>/dev/null || true
  for p in "${below[@]}"; do proc_end "$p" || status=1; done
  return "$status"
}

end_started() {
  local i status=0
  for ((i = ${#started_procs[@]} - 1; i >= 0; i--)); do end_process "${started_procs[$i]}" || status=1; done
  started_procs=()
  return "$status"
}

remove_work() {
  local status=0
  end_started || status=1
  [ -n "${1:-}" ] || return "$status"
  rm -rf "$1" || { echo "clean-up: $1 could not be removed:" >&2; ls -laR "$1" >&2 || true; return 1; }
  return "$status"
}
