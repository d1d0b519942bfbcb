#!/usr/bin/env bash
# Without a window manager, on a busy machine, another client destroys the window at a different moment
# each round, from the moment it exists (unmapped, before FormCreate has finished) to well after the first
# frames: while the pixel format is set, while a box would be shown for a call that failed on the window,
# while a frame is drawn and presented. Each round the program ends as a close ends it, at once: exit code
# 0, nothing on stderr (a window known to be gone needs no error line).
#   destroyed_test.sh PROGRAM [ROUNDS]   (on a display of its own, without a window manager)
. "$(dirname "$0")/lib.sh"
program=$1 rounds=${2:-30}

# The machine is kept busy by the test itself, one busy loop per core, for as long as it runs: the
# program then takes its steps slowly, and a destroy lands inside them as it does on a loaded machine.
# Each core then runs at least one more process than before, which the one-minute load average that
# stretches the waits (tests/lib/wait.sh) shows only a minute later: the waits count it from the start.
WAIT_SCALE=$(awk -v k="${WAIT_SCALE:-1}" 'BEGIN { print 2 * k }')
export WAIT_SCALE
busy_loops=()
stop_busy_loops() { [ ${#busy_loops[@]} = 0 ] || kill "${busy_loops[@]}" 2>/dev/null; cleanup_e2e; }
trap stop_busy_loops EXIT
for _ in $(seq 1 "$(nproc)"); do
  (while :; do :; done) &
  busy_loops+=($!)
done

# The first id of a window with that exact title, mapped or not.
find_window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1 | grep .; }

for round in $(seq 1 "$rounds"); do
  delay_ms=$(( RANDOM % 1500 ))
  CASE="round $round (destroyed ${delay_ms} ms after the window appeared)"
  start_program "$program"
  wait_until 30 find_window Form1 >/dev/null || fail "$CASE: no window titled Form1 after 30 s"
  id=$(find_window Form1)
  sleep "$(printf '%d.%03d' $(( delay_ms / 1000 )) $(( delay_ms % 1000 )))"
  xdotool windowclose "$id" 2>/dev/null
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
  [ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
done
