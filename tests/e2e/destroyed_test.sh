#!/usr/bin/env bash
# Without a window manager, another client destroys the window while the program draws into it, at a
# different moment each round: frames sent just before the program reads the DestroyNotify fail in the X
# server, and a window known to be gone needs no error line. Each round ends with exit code 0 and nothing
# on stderr.
#   destroyed_test.sh PROGRAM [ROUNDS]   (on a display of its own, without a window manager)
. "$(dirname "$0")/lib.sh"
program=$1 rounds=${2:-30}

for round in $(seq 1 "$rounds"); do
  CASE="round $round"
  start_program "$program"
  id=$(wait_window Form1)
  wait_box_for "$id" 426 293
  sleep "0.0$(( RANDOM % 10 ))$(( RANDOM % 10 ))"
  xdotool windowclose "$id"
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
  [ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
done
