#!/bin/bash
# Builds the Wine prefix the other Windows tests of one architecture share, anew for each test run.
# WINEDLLOVERRIDES (wine-env.sh) leaves out the Mono and Gecko installers, which would otherwise be offered,
# the menu builder, and under qemu the crash debugger.
#
# Under qemu Wine's own processes sometimes crash during the first boot ("qemu: uncaught target signal
# 11", exceptions at address 0 or 1), wineboot itself among them; when the boot fails or stalls there,
# the session is ended, what still ran is listed, and the boot is made once more from nothing.
. "$(dirname "$0")/wine-env.sh"

# boot: one first boot from nothing, until its session has ended (the server then stops the background
# processes and writes the registry). Says why when it fails.
boot() {
  local status=0
  # What still runs for the old prefix (a run killed before its end, a process that lost its server)
  # goes with it.
  end_wine_processes
  rm -rf "$WINEPREFIX"
  # Watched: under qemu a boot whose server went away, or whose start hung, is made again at once.
  run_watched "$1" "$work/boot.log" "$WINE" wineboot -i || status=$?
  tr -d '\r' <"$work/boot.log"
  case $status in
    0) ;;
    124) echo "wineboot -i: still running after $WAIT_LIMIT s"; wine_processes; return 1 ;;
    125) echo "wineboot -i: its session was lost (its wineserver went away, or its start hung)"
         wine_processes; return 1 ;;
    *) echo "wineboot -i failed with exit code $status"; return 1 ;;
  esac
  bounded 60 "the Wine session after wineboot -i" "$WINESERVER" -w 2>&1 ||
    { echo "the Wine session did not end after wineboot -i"; return 1; }
  [ -f "$WINEPREFIX/system.reg" ] || { echo "no prefix in $WINEPREFIX after wineboot -i"; return 1; }
}

# The emulated tests' prefix gets a second boot (their ctest limit leaves room for it); a boot under qemu
# takes up to 150 s times PATIENCE, one without it 240 s.
attempts=1 limit=240
[ -z "$UNDER_QEMU" ] || limit=150
[ -z "${BOXVIEW_WINE_EMULATED:-}" ] || attempts=2
for attempt in $(seq "$attempts"); do
  if boot "$limit" >"$work/attempt.log"; then
    cat "$work/attempt.log"
    exit 0
  fi
  echo "--- first boot, attempt $attempt of $attempts${UNDER_QEMU:+, under qemu}:" >&2
  cat "$work/attempt.log" >&2
  end_wine_processes
done
fail "no Wine prefix"
