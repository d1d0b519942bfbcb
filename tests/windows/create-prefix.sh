#!/bin/bash
# Builds the Wine prefix the other Windows tests of one architecture share, anew for each test run.
# WINEDLLOVERRIDES (wine-env.sh) leaves out the Mono and Gecko installers, which would otherwise be offered,
# and under qemu the crash debugger.
. "$(dirname "$0")/wine-env.sh"
rm -rf "$WINEPREFIX"
bounded 240 "wineboot -i" "$WINE" wineboot -i >"$work/boot.log" 2>&1 || { tr -d '\r' <"$work/boot.log" >&2; fail "wineboot -i failed"; }
# The session ends once its last program has: the server then stops its background processes and
# writes the registry.
bounded 60 "the Wine session after wineboot -i" "$WINESERVER" -w || { tr -d '\r' <"$work/boot.log" >&2; fail "the Wine session did not end after wineboot -i"; }
[ -f "$WINEPREFIX/system.reg" ] || { tr -d '\r' <"$work/boot.log" >&2; fail "no prefix in $WINEPREFIX"; }
# What Wine reported while booting (under qemu, the background processes that crashed) is in the test's log.
tr -d '\r' <"$work/boot.log"
