#!/usr/bin/env bash
# The shell's table of behaviour on the Qt program, on an X server of its own (Xvfb), with a profile and a
# folder of its own.
#   shell_steps.sh SHELL_STEPS_PROGRAM TABLE
set -euo pipefail
work="$(mktemp -d)"
# The X server ends, and has exited, before its folder goes (scripts/lib/procs.sh).
trap 'remove_work "$work"' EXIT
# shellcheck source=../../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
start_xvfb "$work/xvfb.log" || { echo "shell steps: no X server" >&2; exit 1; }
mkdir -p "$work/runtime" "$work/docs" && chmod 700 "$work/runtime"
export XDG_CONFIG_HOME="$work/config" HOME="$work" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
"$1" "$2" "$work/docs"
