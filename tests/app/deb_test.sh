#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks it as a packager would: its fields
# and files, lintian, the software-centre entry, the desktop entry and the manual page, and the program
# as unpacked from it.
set -euo pipefail
build="$1"
version="$2"
id=example.vessamor.pommlet12
sizes=(16 22 24 32 48 64 128 256)
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "deb: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one package, found: ${debs[*]}"; fi
deb="${debs[0]}"
[ "$(basename "$deb")" = "12pommlet_${version}_$(dpkg --print-architecture).deb" ] || fail "package file $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = 12pommlet ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "Vessamor <feedback@vessamor.example>" ] || fail "Maintainer is '$(field Maintainer)'"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt Widgets: $(field Depends)"
field Depends | grep -q 'libqt6printsupport6' || fail "Depends lacks Qt Print Support: $(field Depends)"

# Debian's layout: the game in /usr/games, a compressed manual page, the changelog and copyright file.
expected="$({
  echo ./usr/games/12Pommlet
  echo "./usr/share/applications/$id.desktop"
  echo ./usr/share/doc/12pommlet/README.md
  echo ./usr/share/doc/12pommlet/changelog.gz
  echo ./usr/share/doc/12pommlet/copyright
  for s in "${sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done
  echo ./usr/share/man/man6/12Pommlet.6.gz
  echo "./usr/share/metainfo/$id.metainfo.xml"
} | LC_ALL=C sort)"
contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)"
[ "$contents" = "$expected" ] || fail "the package's files differ from the expected list:
$contents"

# Debian's own checker: no error and no warning (informational tags may stay).
# Its note about running as root (CI runs as root) is no finding about the package.
lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>"$out/lintian.err" || true
if grep -E '^(E|W):' "$out/lintian.log" >&2; then fail "lintian reports errors or warnings"; fi
if grep -vx 'running with root privileges is not recommended!' "$out/lintian.err" >&2; then
  fail "lintian did not run cleanly"
fi

dpkg-deb -x "$deb" "$out/x"
usr="$out/x/usr"
report="$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate complains: $report"
appstreamcli validate --no-net --no-color "$usr/share/metainfo/$id.metainfo.xml" >"$out/appstream.log" 2>&1 ||
  { cat "$out/appstream.log" >&2; fail "appstreamcli validate fails"; }
if grep -E '^(E|W):' "$out/appstream.log" >&2; then fail "appstreamcli validate reports errors or warnings"; fi

# The manual page: groff finds nothing to warn about and man renders every section.
man="$usr/share/man/man6/12Pommlet.6.gz"
warnings="$(zcat "$man" | groff -ww -z -man 2>&1)"
[ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
page="$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$man" 2>"$out/man.err")" || fail "man -l failed: $(cat "$out/man.err")"
[ -s "$out/man.err" ] && fail "man -l complains: $(cat "$out/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES 'EXIT STATUS'; do
  grep -qx "$section" <<<"$page" || fail "the manual page has no $section"
done
for option in --print --screenshot --help --version; do
  grep -q -- "$option" <<<"$page" || fail "the manual page lacks $option"
done
grep -q '12Pommlet.conf' <<<"$page" || fail "the manual page does not name the settings file"

# The program as unpacked: it answers --version without a display and draws its first window offscreen.
program="$usr/games/12Pommlet"
first="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version | head -n1)"
[ "$first" = "12Pommlet $version" ] || fail "the packaged program says '$first'"
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" QT_QPA_PLATFORM=offscreen \
  "$program" --screenshot "$out/shot.png" >"$out/shot.log" 2>&1 ||
  { cat "$out/shot.log" >&2; fail "the packaged program cannot draw its window"; }
file -b "$out/shot.png" | grep -q '^PNG image data, [0-9]* x [0-9]*, 8-bit/color RGB' ||
  fail "the packaged program's screenshot is $(file -b "$out/shot.png")"
# On a display, its window's X11 class is the desktop entry's StartupWMClass, so docks group the two.
# shellcheck source-path=SCRIPTDIR/../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
app_pid=""
xvfb_pid=""
stop() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$out"
}
trap stop EXIT
start_xvfb "$out/xvfb.log" || fail "no X server"
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" QT_QPA_PLATFORM=xcb "$program" >"$out/run.log" 2>&1 &
app_pid=$!
wid=""
window() { wid="$(xdotool search --onlyvisible --name '^12Pommlet$' 2>/dev/null | head -n1 || true)"; [ -n "$wid" ]; }
wait_until window 100 || fail "the packaged program shows no window: $(cat "$out/run.log")"
wm_class="$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/$id.desktop")"
[ "$wm_class" = "$startup_class" ] || fail "the window's class is '$wm_class', StartupWMClass '$startup_class'"
echo "package $(basename "$deb") built and checked: lintian, appstream, desktop entry and manual page clean"
