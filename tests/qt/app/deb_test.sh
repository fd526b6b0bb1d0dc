#!/usr/bin/env bash
# Makes the Debian package of a built tree with CPack and checks it as a packager would: its fields and
# files, lintian, the program's hardening, the software-centre entry, the desktop entry and the manual
# page, that packing twice gives the same bytes, and the program as unpacked from it.
# BUILD is an optimised build with Debian's hardening flags (scripts/test's package build, build/package);
# without one the test is skipped (status 77).
set -Eeuo pipefail
build="$1"
version="$2"
id=example.vessamor.pommlet12
sizes=(16 22 24 32 48 64 128 256)
if [ -z "$build" ]; then
  echo "deb: no hardened build to pack: configure with -DPOMMLET_PACKAGED_BUILD=FOLDER (scripts/test does)"
  exit 77
fi
[ -f "$build/CPackConfig.cmake" ] || { echo "deb: $build is no configured build" >&2; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "deb: $*" >&2; exit 1; }
# A step that fails without a word of its own is named.
trap 'echo "deb: line $LINENO failed: $BASH_COMMAND" >&2' ERR

pack() {
  mkdir -p "$1"
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$1" >"$1/cpack.log" 2>&1 ||
    { cat "$1/cpack.log" >&2; fail "cpack failed"; }
  debs=("$1"/*.deb)
  if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one package, found: ${debs[*]}"; fi
}
pack "$out/first"
deb="${debs[0]}"
[ "$(basename "$deb")" = "12pommlet_${version}_$(dpkg --print-architecture).deb" ] || fail "package file $(basename "$deb")"

# Reproducible: packing the same build again gives the same bytes, every time stamp inside being the
# date of the changelog's entry.
pack "$out/second"
[ "$(sha256sum <"$deb")" = "$(sha256sum <"${debs[0]}")" ] || fail "two packings of one build differ"
dpkg-deb --fsys-tarfile "$deb" | tar -x -O ./usr/share/doc/12pommlet/changelog.gz | gunzip >"$out/changelog"
released="$(dpkg-parsechangelog -l "$out/changelog" -S Timestamp)"
stamps="$(dpkg-deb --fsys-tarfile "$deb" | tar -t -v --full-time | awk '{print $4 " " $5}' | sort -u)"
[ "$stamps" = "$(date -u -d "@$released" '+%Y-%m-%d %H:%M:%S')" ] || fail "time stamps in the package: $stamps"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = 12pommlet ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[ "$(field Maintainer)" = "Vessamor <feedback@vessamor.example>" ] || fail "Maintainer is '$(field Maintainer)'"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt Widgets: $(field Depends)"
field Depends | grep -q 'libqt6printsupport6' || fail "Depends lacks Qt Print Support: $(field Depends)"
# Descriptions written for a package list, not the version record's product name and tagline.
# (sed, not head: a reader that stops early would leave dpkg-deb to die of a broken pipe.)
summary="$(field Description | sed -n 1p)"
[ "$summary" = "misère Nim against the computer on three stacks of pieces" ] || fail "the summary is '$summary'"
case "$(field Description | sed -n 2p)" in " 12 Pommlet"*) fail "the description opens with the product's name" ;; esac
if grep -qi 'misere' <<<"$(dpkg-deb -f "$deb")"; then fail "the control file spells misère without its accent"; fi
[ -z "$(field Homepage)" ] || fail "Homepage names '$(field Homepage)', which nobody publishes"

# Debian's layout: the game in /usr/games, a compressed manual page, the changelog and copyright file.
expected="$({
  echo ./usr/games/12Pommlet
  echo "./usr/share/applications/$id.desktop"
  echo ./usr/share/doc/12pommlet/README
  echo ./usr/share/doc/12pommlet/changelog.gz
  echo ./usr/share/doc/12pommlet/copyright
  for s in "${sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done
  echo ./usr/share/lintian/overrides/12pommlet
  echo ./usr/share/man/man6/12Pommlet.6.gz
  echo "./usr/share/metainfo/$id.metainfo.xml"
} | LC_ALL=C sort)"
contents="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | LC_ALL=C sort)"
[ "$contents" = "$expected" ] || fail "the package's files differ from the expected list:
$contents"

# Debian's own checker: no error and no warning (informational tags may stay), nothing about hardening.
# Its note about running as root (CI runs as root) is no finding about the package.
lintian --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>"$out/lintian.err" || true
if grep -E '^(E|W):' "$out/lintian.log" >&2; then fail "lintian reports errors or warnings"; fi
if grep -E ' hardening-' "$out/lintian.log" >&2; then fail "lintian finds the program not hardened"; fi
if grep -vx 'running with root privileges is not recommended!' "$out/lintian.err" >&2; then
  fail "lintian did not run cleanly"
fi

dpkg-deb -x "$deb" "$out/x"
usr="$out/x/usr"

# Built and stripped as Debian builds and strips programs.
hardening-check "$usr/games/12Pommlet" >"$out/hardening.log" 2>&1 || true
for feature in 'Position Independent Executable' 'Stack protected' 'Fortify Source functions' \
  'Read-only relocations' 'Immediate binding'; do
  grep -q "^ $feature: yes" "$out/hardening.log" || fail "hardening-check: $(grep "$feature" "$out/hardening.log")"
done
if grep -q ' \.comment ' <<<"$(readelf -S "$usr/games/12Pommlet")"; then fail "the program keeps its .comment section"; fi
grep -q '^License: Expat$' "$usr/share/doc/12pommlet/copyright" || fail "the copyright file does not name Expat"
# The player's README, short enough to stay uncompressed.
readme="$usr/share/doc/12pommlet/README"
[ "$(stat -c %s "$readme")" -lt 4096 ] || fail "README is $(stat -c %s "$readme") bytes"
grep -q 'How to play' "$readme" || fail "README is not the player's"
report="$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate complains: $report"
# The software-centre entry names no address (no homepage or screenshot is published), so the full
# validation has nothing to fetch and passes the same with or without a network.
metainfo="$usr/share/metainfo/$id.metainfo.xml"
if grep -E '://' "$metainfo" | grep -v '<!--' >&2; then fail "the software-centre entry names an address"; fi
appstreamcli validate --no-color "$metainfo" >"$out/appstream.log" 2>&1 ||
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
first="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" --version | sed -n 1p)"
[ "$first" = "12Pommlet $version" ] || fail "the packaged program says '$first'"
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" QT_QPA_PLATFORM=offscreen \
  "$program" --screenshot "$out/shot.png" >"$out/shot.log" 2>&1 ||
  { cat "$out/shot.log" >&2; fail "the packaged program cannot draw its window"; }
file -b "$out/shot.png" | grep -q '^PNG image data, [0-9]* x [0-9]*, 8-bit/color RGB' ||
  fail "the packaged program's screenshot is $(file -b "$out/shot.png")"
# On a display, its window's X11 class is the desktop entry's StartupWMClass, so docks group the two.
# shellcheck source-path=SCRIPTDIR/../../.. source=scripts/lib/xvfb.sh
. "$(dirname "$0")/../../../scripts/lib/xvfb.sh"
# The program and the X server end, and have exited, before their folder goes (scripts/lib/procs.sh).
trap 'remove_work "$out"' EXIT
start_xvfb "$out/xvfb.log" || fail "no X server"
HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" QT_QPA_PLATFORM=xcb "$program" >"$out/run.log" 2>&1 &
app_pid=$!
started "$app_pid"
wid=""
window() { wid="$(xdotool search --onlyvisible --name '^12Pommlet$' 2>/dev/null | head -n1 || true)"; [ -n "$wid" ]; }
wait_until window 100 || fail "the packaged program shows no window: $(cat "$out/run.log")"
wm_class="$(xprop -id "$wid" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p')"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/$id.desktop")"
[ "$wm_class" = "$startup_class" ] || fail "the window's class is '$wm_class', StartupWMClass '$startup_class'"
echo "package $(basename "$deb") built twice, the same bytes, and checked: hardened, lintian, appstream (no address in it to check online), desktop entry and manual page clean"
