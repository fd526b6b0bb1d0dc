# shellcheck shell=bash
# Sourced by the Windows tests: start_wine_prefix DIR makes DIR a Wine prefix of its own (no network, no
# Mono or Gecko, 96 dpi), with the settings our tests need, and starts its server for the session, so each
# program after it starts warm. stop_wine_prefix ends that server and waits until it has exited. Needs DISPLAY (start_xvfb).
start_wine_prefix() {
  WINEPREFIX="$1"
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
  wineboot -i >/dev/null 2>&1
  # Unmanaged windows: with a window manager's frames missing, Wine draws its own, and closing a window
  # does not stall for two seconds waiting for one.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
  # Wine's own fonts where the programs look for them: without them dialog base units are 6 x 12, not 6 x 13.
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  wineserver -w
  wineserver -p
  wine cmd /c exit >/dev/null 2>&1
}

# The server ends every program of the prefix with it; this returns once the server has exited (-w), so
# nothing of Wine still writes into the prefix.
stop_wine_prefix() {
  if [ -n "${WINEPREFIX:-}" ]; then
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
  fi
}
