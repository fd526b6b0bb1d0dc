# shellcheck shell=bash
# Sourced by scripts that build the program the way Debian builds its packages. build_hardened ROOT
# BUILD configures and builds the sources in ROOT into BUILD in Release, tests left out, with Debian's
# build flags with every hardening feature on (dpkg-buildflags with hardening=+all: stack protector,
# fortified functions, read-only relocations bound at start, ...). CMake reads no CPPFLAGS, so they go
# with the compiler's flags; the flags are given on every configure, as a build folder keeps its first.
build_hardened() {
  local root="$1" build="$2" cppflags cxxflags ldflags
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cppflags="$(cd "$root" && dpkg-buildflags --get CPPFLAGS)"
  cxxflags="$(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
  ldflags="$(cd "$root" && dpkg-buildflags --get LDFLAGS)"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPOMMLET_BUILD_TESTS=OFF \
    "-DCMAKE_CXX_FLAGS=$cppflags $cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" \
    "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" >/dev/null
  cmake --build "$build" -j "$(nproc)"
}
