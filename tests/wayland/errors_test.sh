#!/usr/bin/env bash
# Failures of the connection give one line on stderr and exit code 1, never a hang: a protocol error the
# compositor raises on the program's connection (made by a preloaded fault injector) names the interface
# and the error; a loop that can no longer wait for events (its limit of open files lowered to 0, so that
# poll() refuses: EINVAL) says so rather than spin; losing the compositor while running names the
# compositor, within a second.
#   errors_test.sh PROGRAM [PROTOCOL_FAULT]   (inside tests/lib/with-wayland sway; it kills the compositor)
. "$(dirname "$0")/lib.sh"
program=$1 fault=${2:-}

if [ -n "$fault" ]; then
  LD_PRELOAD=$fault start_program "$program"
  wait_exit 10
  ended_with_one_line "protocol error" 1 '^boxview: Wayland: protocol error [0-9]* on wl_registry@[0-9]*'
fi

start_program "$program"
wait_sway_window Form1
prlimit --pid "$PROGRAM_PID" --nofile=0: || fail "prlimit cannot lower the program's limit"
wait_exit 5
ended_with_one_line "waiting refused" 1 "^boxview: Wayland: cannot wait for the compositor's events: Invalid argument\$"

start_program "$program"
wait_sway_window Form1
kill -9 "$COMPOSITOR_PID"
wait_exit 1
ended_with_one_line "compositor lost" 1 "lost the connection to the compositor on \"$WAYLAND_DISPLAY\""
