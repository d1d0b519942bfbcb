#!/usr/bin/env bash
# Without a window manager, on a busy core, another client destroys the window at a different moment
# each round, from the moment it exists (unmapped, before FormCreate has finished) to well after the first
# frames: while the pixel format is set, while a box would be shown for a call that failed on the window,
# while a frame is drawn and presented. Each round the program ends as a close ends it, at once: exit code
# 0, nothing on stderr (a window known to be gone needs no error line).
#   destroyed_test.sh PROGRAM [ROUNDS]   (on a display of its own, without a window manager)
. "$(dirname "$0")/lib.sh"
program=$1 rounds=${2:-30}

# The program shares one core with a busy loop, for as long as the test runs: it then takes its steps
# slowly, and a destroy lands inside them as it does on a loaded machine. One core only, so that the tests
# run beside this one keep the rest of the machine. The core is drawn from those this test may use, so that
# the sanitized twin, run at the same time, most likely takes another. The program runs at half speed or
# less, which the load average per core that stretches the waits (tests/lib/wait.sh) hardly shows: the
# waits count it from the start.
WAIT_SCALE=$(awk -v k="${WAIT_SCALE:-1}" 'BEGIN { print 2 * k }')
export WAIT_SCALE
allowed_cores() {
  local list range
  list=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  for range in ${list//,/ }; do seq "${range%-*}" "${range#*-}"; done
}
mapfile -t cores < <(allowed_cores)
[ ${#cores[@]} -gt 0 ] || fail "no cores listed as allowed in /proc/self/status"
core=${cores[RANDOM % ${#cores[@]}]}
busy_loop=
stop_busy_loop() { [ -z "$busy_loop" ] || kill "$busy_loop" 2>/dev/null; cleanup_e2e; }
trap stop_busy_loop EXIT
taskset -c "$core" bash -c 'while :; do :; done' &
busy_loop=$!

# The first id of a window with that exact title, mapped or not.
find_window() { xdotool search --name "^$1\$" 2>/dev/null | head -n1 | grep .; }

for round in $(seq 1 "$rounds"); do
  delay_ms=$(( RANDOM % 1500 ))
  CASE="round $round (destroyed ${delay_ms} ms after the window appeared)"
  start_program taskset -c "$core" "$program"
  wait_until 30 find_window Form1 >/dev/null || fail "$CASE: no window titled Form1 after 30 s"
  id=$(find_window Form1)
  sleep "$(printf '%d.%03d' $(( delay_ms / 1000 )) $(( delay_ms % 1000 )))"
  xdotool windowclose "$id" 2>/dev/null
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
  [ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
done
