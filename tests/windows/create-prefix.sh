#!/bin/bash
# Builds the Wine prefix the other Windows tests of one architecture share, anew for each test run.
# WINEDLLOVERRIDES (wine-env.sh) leaves out the Mono and Gecko installers, which would otherwise be offered.
. "$(dirname "$0")/wine-env.sh"
rm -rf "$WINEPREFIX"
timeout $((240 * PATIENCE)) "$WINE" wineboot -i >"$work/boot.log" 2>&1 || { cat "$work/boot.log" >&2; fail "wineboot -i failed"; }
timeout $((60 * PATIENCE)) "$WINESERVER" -w || fail "wineserver did not finish after wineboot"
[ -f "$WINEPREFIX/system.reg" ] || { cat "$work/boot.log" >&2; fail "no prefix in $WINEPREFIX"; }
if [ -n "${BOXVIEW_WINE_EMULATED:-}" ]; then
  # Some of Wine's background services crash under qemu. Without a debugger to start, such a crash just
  # ends that process; winedbg would linger and keep the wineserver (and the next test) waiting.
  timeout $((60 * PATIENCE)) "$WINE" reg delete 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
    /v Debugger /f >/dev/null 2>&1 || fail "could not switch off the crash debugger"
  timeout $((60 * PATIENCE)) "$WINESERVER" -w || "$WINESERVER" -k
fi
