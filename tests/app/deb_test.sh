#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks its fields and contents.
set -euo pipefail
build="$1"
version="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
fail() { echo "deb: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; fail "cpack failed"; }
debs=("$out"/*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one package, found: ${debs[*]}"
deb="${debs[0]}"
[ "$(basename "$deb")" = "12pommlet_${version}_$(dpkg --print-architecture).deb" ] || fail "package file $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = 12pommlet ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks Qt Widgets: $(field Depends)"
field Depends | grep -q 'libqt6printsupport6' || fail "Depends lacks Qt Print Support: $(field Depends)"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for f in ./usr/bin/12Pommlet ./usr/share/applications/12Pommlet.desktop \
         ./usr/share/icons/hicolor/32x32/apps/12Pommlet.png ./usr/share/doc/12pommlet/README.md; do
  grep -qx -- "$f" <<<"$contents" || fail "$f is not in the package"
done

dpkg-deb -x "$deb" "$out/x"
desktop-file-validate "$out/x/usr/share/applications/12Pommlet.desktop" || fail "desktop entry is not valid"
first="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$out/x/usr/bin/12Pommlet" --version | head -n1)"
[ "$first" = "12Pommlet $version" ] || fail "the packaged program says '$first'"
echo "package $(basename "$deb") built and checked"
