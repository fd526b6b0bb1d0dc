#!/usr/bin/env bash
# Installs the build with cmake --install into a temporary DESTDIR and checks what lands where:
# the program, a valid desktop entry and the icon in the hicolor theme, and nothing else.
set -euo pipefail
build="$1"
version="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >"$stage/install.log" 2>&1 ||
  { cat "$stage/install.log" >&2; fail "cmake --install failed"; }
usr="$stage/root/usr"

# Exactly these files.
expected="./usr/bin/12Pommlet
./usr/share/applications/12Pommlet.desktop
./usr/share/doc/12pommlet/README.md
./usr/share/icons/hicolor/32x32/apps/12Pommlet.png"
actual="$(cd "$stage/root" && find . -type f -o -type l | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ from the expected list:
$actual"

[ -x "$usr/bin/12Pommlet" ] || fail "the program is not executable"

desktop="$usr/share/applications/12Pommlet.desktop"
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate complains: $report"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Name)" = 12Pommlet ] || fail "Name is '$(key Name)'"
[ -n "$(key Comment)" ] || fail "no Comment"
case ";$(key Categories)" in *";Game;"*) ;; *) fail "Categories lacks Game: $(key Categories)" ;; esac
# Exec and Icon name what was installed.
exec_name="$(key Exec | cut -d' ' -f1)"
[ -x "$usr/bin/$exec_name" ] || fail "Exec names '$exec_name', which is not in bin"
icon="$usr/share/icons/hicolor/32x32/apps/$(key Icon).png"
[ -f "$icon" ] || fail "Icon names '$(key Icon)', which is not in the hicolor theme"
file -b "$icon" | grep -q '^PNG image data, 32 x 32, 8-bit/color RGBA' || fail "icon is not a 32 x 32 PNG: $(file -b "$icon")"

# The installed program answers without a display, with the version of the version record.
first="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$usr/bin/12Pommlet" --version | head -n1)"
[ "$first" = "12Pommlet $version" ] || fail "--version says '$first'"
echo "installed: program, desktop entry and icon in place; version $version"
