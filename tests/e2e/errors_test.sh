#!/usr/bin/env bash
# Failures of the window system give one clear line on stderr and exit code 1, never a crash or a hang:
# no display (DISPLAY unset, or naming a display that does not exist), a loop that can no longer wait for
# events (its limit of open files lowered to 0, so that poll() refuses: EINVAL), and losing the X server
# while running. A window destroyed by another client raises X errors that stay trapped: the form closes and
# the program ends normally.
#   errors_test.sh PROGRAM   (run it on a display of its own: it kills the X server)
. "$(dirname "$0")/lib.sh"
program=$1

start_program env -u DISPLAY "$program"
wait_exit 10
ended_with_one_line "DISPLAY unset" 1 'DISPLAY is not set'

start_program env DISPLAY=:99999 "$program"
wait_exit 10
ended_with_one_line "no X server at :99999" 1 '":99999"'

# The number of the system call the loop sleeps in, from this machine's own headers.
ppoll_number=$(echo SYS_ppoll | cpp -P -include sys/syscall.h - | tail -n1)
[[ "$ppoll_number" =~ ^[0-9]+$ ]] || fail "the system headers give no number for ppoll ('$ppoll_number')"

# The destroy is made to arrive while the program sleeps in its loop. Mesa's software rasteriser asks for
# a window's size in the middle of a frame, and when the window has just gone it goes on with a garbage
# size and may corrupt its heap: a race of the driver's own, in any GLX program, that this case must not
# depend on. So the program is stopped (and let go again until it is stopped in ppoll), the window is
# destroyed, and the program continues once the server has processed the destroy.
stopped() { grep -q '^State:[[:space:]]*T' "/proc/$PROGRAM_PID/status"; }
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
stop_while_idle() {
  local try nr
  for try in $(seq 1 200); do
    kill -STOP "$PROGRAM_PID"
    wait_until 5 stopped || fail "$CASE: the program did not stop"
    read -r nr _ <"/proc/$PROGRAM_PID/syscall"
    [ "$nr" = "$ppoll_number" ] && return 0
    kill -CONT "$PROGRAM_PID"
    sleep 0.0$((try % 7))
  done
  fail "$CASE: never found the program idle in its loop"
}

CASE="window destroyed by another client"
start_program "$program"
id=$(wait_window Form1)
wait_outer_box_for "$id"
stop_while_idle
xdotool windowclose "$id"
wait_until 5 gone "$id" || fail "$CASE: the window is still there after xdotool windowclose"
kill -CONT "$PROGRAM_PID"
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
[ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"

# Without an OpenGL context (no driver to load) the ticks wait for no reply of the server, so the loop's own
# poll() is the first refused; a frame drawn would wait for a reply first, and Xlib would lose the
# connection instead. The context's absence is said in its own line.
CASE="waiting refused"
mkdir -p "$WORK/no-drivers"
LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"
id=$(wait_window Form1)
prlimit --pid "$PROGRAM_PID" --nofile=0: || fail "$CASE: prlimit cannot lower the program's limit"
wait_exit 5
[ "$EXIT_CODE" = 1 ] || fail "$CASE: exit code $EXIT_CODE, expected 1"
said=$(grep '^boxview:' "$WORK/stderr")
[ "$(wc -l <<<"$said")" = 2 ] && grep -q '^boxview: GLX: cannot create an OpenGL context' <<<"$said" &&
  [ "$(tail -n1 <<<"$said")" = "boxview: X11: cannot wait for the X server's events: Invalid argument" ] ||
  fail "$CASE: the program said '$said'"

CASE="X server killed"
start_program "$program"
id=$(wait_window Form1)
wait_outer_box_for "$id"
kill "$XVFB_PID"
# The second starts once the server is gone (its parent reaps it only after this script).
server_gone() { [ ! -e "/proc/$XVFB_PID" ] || grep -q '^[0-9]* (.*) Z' "/proc/$XVFB_PID/stat" 2>/dev/null; }
wait_until 20 server_gone || fail "$CASE: the X server does not stop"
# The loop sees the hang-up at once; the limit leaves room for a machine busy with other work.
wait_exit 5
ended_with_one_line "$CASE" 1 "lost the connection to the X server on display \"$DISPLAY\""
