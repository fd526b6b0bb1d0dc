#!/usr/bin/env bash
# The benchmark commands the README and the developer's guide give can be followed: every target they
# build with "cmake --build build/bench --target ..." and every program they then run from build/bench
# exists in a benchmark build of these sources (configured only, not built).
set -euo pipefail
root="$1"
bench="$(mktemp -d)"
trap 'rm -rf "$bench"' EXIT
fail() { echo "bench: $*" >&2; exit 1; }

cmake -S "$root" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMMLET_BUILD_BENCH=ON \
  -DPOMMLET_BUILD_TESTS=OFF >"$bench/configure.log" 2>&1 || { cat "$bench/configure.log" >&2; fail "configure failed"; }
ninja -C "$bench" -t targets all >"$bench/targets"
commands="$(grep -h 'cmake --build build/bench' "$root/README.md" "$root/docs/DEVELOPING.md")"
[ -n "$commands" ] || fail "no benchmark build command in the README or the guide"
checked=0
found() { grep -q "^$1: " "$bench/targets" || fail "$2"; checked=$((checked + 1)); }
while read -r -a targets; do
  for target in "${targets[@]}"; do found "$target" "no target $target"; done
done < <(sed -n 's/.*--target \([^`&]*\).*/\1/p' <<<"$commands")
while read -r program; do
  found "$program" "nothing builds build/bench/$program"
done < <(grep -o 'build/bench/[^ `]*' <<<"$commands" | sed 's|^build/bench/||')
[ "$checked" -gt 0 ] || fail "no target named in the commands"
echo "benchmark commands: $checked targets and programs found"
