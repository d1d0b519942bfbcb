# shellcheck shell=bash
# Shared by the end-to-end tests: start the program, find its window, take pictures; waits and failures
# come from tests/lib/wait.sh. Every wait has a limit; a failing check says what it expected and what it saw.
set -u

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
PROGRAM_PID=
cleanup_e2e() {
  [ -n "$PROGRAM_PID" ] && kill "$PROGRAM_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup_e2e EXIT

BACKGROUND="240,240,240"

. "$E2E_DIR/../lib/wait.sh"
. "$E2E_DIR/../lib/mul_div.sh"

# A failing check also shows what the program said.
fail_details() {
  if [ -s "$WORK/stderr" ]; then echo "--- the program's stderr:"; cat "$WORK/stderr"; fi
}

# start_program COMMAND...: starts the program in the background; its stderr goes to $WORK/stderr.
start_program() {
  "$@" 2>"$WORK/stderr" &
  PROGRAM_PID=$!
  PROGRAM_NAME=${*: -1}
}

# wait_exit SECONDS: waits for the program to end (exit_limit) and sets EXIT_CODE; fails when it is still
# running.
wait_exit() {
  local limit
  limit=$(exit_limit "$1")
  wait_until "$limit" program_ended || fail_still_running "$WAIT_LIMIT"
  wait "$PROGRAM_PID"
  EXIT_CODE=$?
  PROGRAM_PID=
}
program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }
# fail_still_running SECONDS: fails for a program still running that long after it was asked to end, having
# recorded what it is doing, so that a hang and a slow exit can be told apart: its state, where each thread
# waits in the kernel, a backtrace of each thread, and whether it ends within a minute after all.
fail_still_running() {
  local late_since window="its window is gone" task _
  late_since=$(now_us)
  [ -z "$(xdotool search --name '^Form1$' 2>/dev/null)" ] || window="its window is still there"
  {
    echo "--- the program (pid $PROGRAM_PID) still runs:"
    grep -E '^(State|Threads|VmRSS|voluntary_ctxt_switches|nonvoluntary_ctxt_switches):' "/proc/$PROGRAM_PID/status"
    for task in /proc/"$PROGRAM_PID"/task/*; do
      echo "thread ${task##*/} ($(cat "$task/comm")): $(grep '^State:' "$task/status"), wchan $(cat "$task/wchan")"
    done
    timeout 120 gdb -p "$PROGRAM_PID" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)'
    for _ in $(seq 1 3000); do program_ended && break; sleep 0.02; done
    if program_ended; then echo "--- it ended at most $(( ($(now_us) - late_since) / 1000 )) ms after the limit"
    else echo "--- it still runs a minute after the limit"; fi
  } >&2 2>/dev/null
  fail "${CASE:+$CASE: }the program still runs $1 s after it was asked to end ($window)"
}
# exit_limit SECONDS: how long the program may take to end on an idle machine (wait_until stretches it by
# the load, tests/lib/wait.sh). The sanitized twin checks the whole heap for leaks on its way out: it gets
# ten times as long.
exit_limit() {
  case "${PROGRAM_NAME:-}" in *_asan) echo $(( $1 * 10 )) ;; *) echo "$1" ;; esac
}

# find_viewable TITLE: prints the id of the viewable client window with that exact title.
find_viewable() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
    echo "$id"
    return 0
  done
  return 1
}
wait_window() {
  local title=$1 limit=${2:-20}
  wait_until "$limit" find_viewable "$title" >/dev/null || fail "no viewable window titled \"$title\" after $limit s"
  find_viewable "$title"
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# no_window ID: fails for an empty ID (a wait_window that failed in its subshell), which xwininfo would
# take as "wait for a click on a window" and never return.
no_window() { [ -n "$1" ] || fail "${CASE:+$CASE: }no window to look at"; }

# client_size ID: prints WIDTHxHEIGHT of a window.
client_size() {
  no_window "$1"
  xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'
}

# client_position ID: prints "X Y", where the window's client area starts on the screen.
client_position() {
  no_window "$1"
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# frame_extents ID: prints "left right top bottom" from _NET_FRAME_EXTENTS.
frame_extents() {
  xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ','
}

# outer_size ID: the client size plus the window manager's frame.
outer_size() {
  local size l r t b
  size=$(client_size "$1")
  read -r l r t b <<<"$(frame_extents "$1")"
  echo "$(( ${size%x*} + ${l:-0} + ${r:-0} ))x$(( ${size#*x} + ${t:-0} + ${b:-0} ))"
}

# framed_size ID: the outer size once the window manager has published its frame. The frame's title bar
# is as tall as the theme's font makes it, and fontconfig matches that font to whatever the machine has
# installed: read, never assumed. Fails the test when no frame comes.
has_frame() { [ -n "$(frame_extents "$1")" ]; }
framed_size() {
  wait_until 5 has_frame "$1" || fail "${CASE:+$CASE: }the window manager published no _NET_FRAME_EXTENTS"
  outer_size "$1"
}
# outer_for ID WIDTH HEIGHT: the outer size a client area of WIDTHxHEIGHT has in the window's frame.
outer_for() {
  local l r t b
  read -r l r t b <<<"$(frame_extents "$1")"
  echo "$(( $2 + ${l:-0} + ${r:-0} ))x$(( $3 + ${t:-0} + ${b:-0} ))"
}

# shoot ID FILE: saves the window's client area as PNG.
shoot() { import -window "$1" "png:$2" 2>/dev/null; }

# pixel FILE X Y: prints "R,G,B" of one pixel.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# colours FILE: prints the distinct colours of a picture, one "R,G,B" per line.
colours() {
  convert "$1" -depth 8 -unique-colors txt:- | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# box_bounds FILE: prints "x0 y0 x1 y1", the inclusive bounds of what differs from the black clear colour.
box_bounds() {
  convert "$1" -fuzz 3% -format '%@' info: 2>/dev/null | awk -F'[x+]' '{ print $3, $4, $3 + $1 - 1, $4 + $2 - 1 }'
}

# expected_box_bounds CLIENT_W CLIENT_H VIEWPORT_W VIEWPORT_H: where the box must appear in the client area
# when the viewport (anchored at the client's lower left corner) has the given size.
expected_box_bounds() { python3 "$E2E_DIR/box_geometry.py" "$@"; }

# shows_box_for ID VIEWPORT_W VIEWPORT_H: whether the window now shows the box drawn for that viewport
# (within a pixel).
shows_box_for() {
  local size got want
  size=$(client_size "$1")
  shoot "$1" "$WORK/bounds.png" || return 1
  got=$(box_bounds "$WORK/bounds.png")
  want=$(expected_box_bounds "${size%x*}" "${size#*x}" "$2" "$3")
  LAST_BOUNDS="client $size: box at $got, for a ${2}x${3} viewport expected $want"
  awk -v g="$got" -v w="$want" 'BEGIN {
    n = split(g, a, " "); split(w, b, " "); if (n != 4) exit 1
    for (i = 1; i <= 4; i++) { d = a[i] - b[i]; if (d > 1 || d < -1) exit 1 }
  }'
}

# wait_box_for ID VIEWPORT_W VIEWPORT_H [SECONDS]
wait_box_for() {
  LAST_BOUNDS=
  wait_until "${4:-10}" shows_box_for "$1" "$2" "$3" \
    || fail "the picture does not follow a ${2}x${3} viewport: $LAST_BOUNDS"
}
# wait_outer_box_for ID: wait_box_for the window's outer size (framed_size).
wait_outer_box_for() {
  local outer
  outer=$(framed_size "$1") || exit 1
  wait_box_for "$1" "${outer%x*}" "${outer#*x}"
}


# matches_golden FILE GOLDEN: at most 1% of the pixels differ by more than 2%.
matches_golden() {
  local diff total
  diff=$(compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1) || [ $? = 1 ] || return 1
  total=$(identify -format '%[fx:w*h]' "$2")
  LAST_DIFF="$diff of $total pixels differ"
  [ "${diff%.*}" -le $(( total / 100 )) ] 2>/dev/null
}

close_politely() { wmctrl -c "$1"; }
# close_form: asks the window system to close Form1 (tests/wayland/lib.sh: through sway).
close_form() { close_politely Form1; }

# closed_having_said LINES: closes Form1 and checks that the program ended with exit code 0, its own lines
# on stderr (Mesa's loader may complain too) being exactly LINES.
closed_having_said() {
  local said
  close_form
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "${CASE:+$CASE: }exit code $EXIT_CODE after closing, expected 0"
  said=$(grep '^boxview:' "$WORK/stderr")
  [ "$said" = "$1" ] || fail "${CASE:+$CASE: }the program said '$said', expected '$1'"
}

# toplevel_size ID: WIDTHxHEIGHT of the window's top-level ancestor (the root's child), border included:
# the frame a window manager drew around it, as xwininfo -frame sees it; the window itself without one.
toplevel_size() {
  local id=$1 parent root
  root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  while :; do
    parent=$(xwininfo -tree -id "$id" | awk '/Parent window id:/ { print $4 }')
    [ -n "$parent" ] && [ "$((parent))" != "$((root))" ] || break
    id=$parent
  done
  xwininfo -id "$id" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } /Border width:/ { b = $3 }
    END { print w + 2 * b "x" h + 2 * b }'
}

# ended_with_one_line CASE EXIT-CODE PATTERN: after wait_exit, the program ended with that exit code and
# wrote one line on stderr, matching PATTERN.
ended_with_one_line() {
  [ "$EXIT_CODE" = "$2" ] || fail "$1: exit code $EXIT_CODE, expected $2"
  [ "$(wc -l <"$WORK/stderr")" = 1 ] && grep -q -- "$3" "$WORK/stderr" \
    || fail "$1: expected one line on stderr matching '$3'"
}
