#!/bin/bash
# Builds the Wine prefix the other Windows tests share, anew for each test run. WINEDLLOVERRIDES
# (wine-env.sh) leaves out the Mono and Gecko installers, which would otherwise be offered.
. "$(dirname "$0")/wine-env.sh"
rm -rf "$WINEPREFIX"
timeout 240 "$WINE" wineboot -i >"$work/boot.log" 2>&1 || { cat "$work/boot.log" >&2; fail "wineboot -i failed"; }
timeout 60 "$WINESERVER" -w || fail "wineserver did not finish after wineboot"
[ -f "$WINEPREFIX/system.reg" ] || { cat "$work/boot.log" >&2; fail "no prefix in $WINEPREFIX"; }
