#!/usr/bin/env bash
# The first frame after the show is drawn for the outer size the window manager gave the window, whether it
# publishes its frame before the map (openbox), only after it (fluxbox) or never (twm, whose frame is the
# window's top-level ancestor), or there is none. The outer size is read from the X server: the top-level
# ancestor's size, border included. The probe logs the viewports and swaps in call order. Closing the window
# (the window manager's close, or destroying it where there is none that can) ends the program with 0.
#   first_frame_test.sh PROGRAM CALL_ORDER_PROBE
. "$(dirname "$0")/lib.sh"
program=$1 probe=$2

for run in 1 2 3; do
  CASE="run $run"
  export CALL_ORDER_LOG=$WORK/order$run.txt
  LD_PRELOAD=$probe start_program "$program"
  unset CALL_ORDER_LOG
  id=$(wait_window Form1)
  wait_until 10 grep -q '^glXSwapBuffers' "$WORK/order$run.txt" || fail "$CASE: no frame was drawn"
  first=$(awk '/^glViewport / { v = $2 } /^glXSwapBuffers/ { print v; exit }' "$WORK/order$run.txt")
  outer=$(toplevel_size "$id")
  echo "$CASE: first frame for $first, client $(client_size "$id"), outer $outer" >&2
  [ "$(client_size "$id")" = 426x293 ] || fail "$CASE: client area $(client_size "$id"), expected 426x293"
  [ "$first" = "$outer" ] || fail "$CASE: the first frame was drawn for $first, the outer size is $outer"
  close_politely Form1 2>/dev/null || xdotool windowclose "$id"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after the close, expected 0"
done
