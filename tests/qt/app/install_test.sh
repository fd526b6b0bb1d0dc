#!/usr/bin/env bash
# Installs the build with cmake --install into a temporary DESTDIR and checks what lands where: the program
# in bin, a valid desktop entry, the icons at every size in the hicolor theme, the software-centre entry,
# the manual page, the player's README and LICENSE, and nothing else.
set -euo pipefail
build="$1"
version="$2"
id=example.vessamor.pommlet12
sizes=(16 22 24 32 48 64 128 256)
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
  { cat "$stage/install.log" >&2; fail "cmake --install failed"; }
usr="$stage/root/usr"

# Exactly these files.
expected="$({
  echo ./usr/bin/12Pommlet
  echo "./usr/share/applications/$id.desktop"
  echo ./usr/share/doc/12pommlet/LICENSE
  echo ./usr/share/doc/12pommlet/README
  for s in "${sizes[@]}"; do echo "./usr/share/icons/hicolor/${s}x$s/apps/$id.png"; done
  echo ./usr/share/man/man6/12Pommlet.6
  echo "./usr/share/metainfo/$id.metainfo.xml"
} | LC_ALL=C sort)"
actual="$(cd "$stage/root" && find . -type f -o -type l | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ from the expected list:
$actual"

[ -x "$usr/bin/12Pommlet" ] || fail "the program is not executable"

desktop="$usr/share/applications/$id.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate complains: $report"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Name)" = 12Pommlet ] || fail "Name is '$(key Name)'"
[ -n "$(key Comment)" ] || fail "no Comment"
# The window's X11 class is the application name.
[ "$(key StartupWMClass)" = 12Pommlet ] || fail "StartupWMClass is '$(key StartupWMClass)'"
# Launchers show that it is starting until its window appears.
[ "$(key StartupNotify)" = true ] || fail "StartupNotify is '$(key StartupNotify)'"
case ";$(key Categories)" in *";Game;"*) ;; *) fail "Categories lacks Game: $(key Categories)" ;; esac
# Exec and Icon name what was installed; every icon is a PNG of its folder's size.
exec_name="$(key Exec | cut -d' ' -f1)"
[ -x "$usr/bin/$exec_name" ] || fail "Exec names '$exec_name', which is not in bin"
[ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)'"
for s in "${sizes[@]}"; do
  icon="$usr/share/icons/hicolor/${s}x$s/apps/$(key Icon).png"
  file -b "$icon" | grep -q "^PNG image data, $s x $s, 8-bit/color RGBA" || fail "$icon: $(file -b "$icon")"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "the software-centre entry does not launch $id.desktop"

# The installed program answers without a display, with the version of the version record.
first="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/12Pommlet" --version | head -n1)"
[ "$first" = "12Pommlet $version" ] || fail "--version says '$first'"
echo "installed: program, desktop entry, icons, metainfo and manual page in place; version $version"
