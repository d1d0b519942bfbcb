#!/usr/bin/env bash
# The connection at start. A compositor that accepts the connection but never answers (a listener that
# only accepts, or sway stopped with SIGSTOP) ends the start after a few seconds with one line naming the
# socket and exit code 1, with DISPLAY set all the same. A connection handed over in WAYLAND_SOCKET is the
# one the window opens on, even with WAYLAND_DISPLAY naming nothing.
#   connection_test.sh PROGRAM   (inside tests/lib/with-wayland sway; it stops the compositor for a while)
. "$(dirname "$0")/lib.sh"
program=$1

# expect_silence_ends CASE SOCKET-NAME ENV...: the program gives up on a compositor that does not answer.
expect_silence_ends() {
  CASE=$1
  local name=$2
  shift 2
  start_program env DISPLAY=:0 "$@" "$program"
  wait_exit 20
  [ "$EXIT_CODE" = 1 ] || fail "$CASE: exit code $EXIT_CODE, expected 1"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q "^boxview: Wayland: .*\"$name\".* does not answer" "$WORK/stderr" \
    || fail "$CASE: expected one line on stderr saying the compositor on \"$name\" does not answer"
}

silent_runtime=$WORK/silent-runtime
mkdir -m 700 "$silent_runtime"
python3 "$WAYLAND_DIR/silent_listener.py" "$silent_runtime/silent-0" &
listener=$!
wait_until 5 test -S "$silent_runtime/silent-0" || fail "the silent listener does not listen"
expect_silence_ends "a listener that never answers" silent-0 WAYLAND_DISPLAY=silent-0 XDG_RUNTIME_DIR="$silent_runtime"
kill "$listener"

trap 'kill -CONT "$COMPOSITOR_PID" 2>/dev/null; cleanup_e2e' EXIT
kill -STOP "$COMPOSITOR_PID"
expect_silence_ends "a stopped compositor" "$WAYLAND_DISPLAY"
kill -CONT "$COMPOSITOR_PID"

CASE="a connection handed over"
start_program env WAYLAND_DISPLAY=nothing-here python3 "$WAYLAND_DIR/hand_over.py" \
  "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" "$program"
wait_sway_window Form1
[ "$(sway_window Form1 pid)" = "$PROGRAM_PID" ] || fail "$CASE: the window is not the program's"
sway_close Form1
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after the compositor's close, expected 0"
[ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
