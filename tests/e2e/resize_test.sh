#!/usr/bin/env bash
# The view follows the window's outer size (client area plus the window manager's frame) through a resize,
# maximise, restore and a drag of the frame's corner; minimising, restoring and moving change nothing.
#   resize_test.sh PROGRAM [--trace]
# The picture must show the box drawn for the expected viewport after each step. With --trace the program
# runs under apitrace, and the glViewport calls of the whole run must be exactly one per real size change.
. "$(dirname "$0")/lib.sh"
program=$1
traced=${2:-}

if [ "$traced" = --trace ]; then
  start_program apitrace trace --api gl -o "$WORK/run.trace" "$program"
else
  start_program "$program"
fi
id=$(wait_window Form1)

step() { STEP=$1; }
# expect_client WxH: waits until the client area has that size and the window manager's frame is the one
# of an unmaximised window (the first one it published); OUTER is then the outer size the server reports
# (client plus _NET_FRAME_EXTENTS) and joins SIZES.
SIZES=()
NORMAL_FRAME=
has_normal_frame() {
  local frame
  frame=$(frame_extents "$id")
  [ -n "$frame" ] && [ "$frame" = "${NORMAL_FRAME:-$frame}" ]
}
expect_client() {
  wait_until 5 output_is "$1" client_size "$id" || fail "$STEP: client area $(client_size "$id"), expected $1"
  wait_until 5 has_normal_frame \
    || fail "$STEP: _NET_FRAME_EXTENTS is '$(frame_extents "$id")', expected '${NORMAL_FRAME:-any}'"
  NORMAL_FRAME=$(frame_extents "$id")
  OUTER=$(outer_size "$id")
  SIZES+=("$OUTER")
}
shows_outer() { wait_box_for "$id" "${OUTER%x*}" "${OUTER#*x}"; }

step "start"
expect_client 426x293
shows_outer

step "resize the client area to 600x400"
xdotool windowsize "$id" 600 400
expect_client 600x400
shows_outer

step "maximise"
wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
screen=$(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }')
wait_until 5 output_is "$screen" outer_size "$id" || fail "$STEP: outer size $(outer_size "$id"), expected $screen"
OUTER=$screen
SIZES+=("$OUTER")
shows_outer

step "restore from maximised"
wmctrl -i -r "$id" -b remove,maximized_vert,maximized_horz
expect_client 600x400
shows_outer

step "minimise"
xdotool windowminimize "$id"
wait_until 5 eval '! is_viewable "$id"' || fail "$STEP: the window is still viewable"
step "restore from minimised"
wmctrl -i -a "$id"
wait_until 5 is_viewable "$id" || fail "$STEP: the window did not come back"
shows_outer

step "move"
read -r left _ <<<"$(frame_extents "$id")"
moved() { read -r x _ <<<"$(client_position "$id")"; [ "$x" = $(( 40 + left )) ]; }
xdotool windowmove "$id" 40 60
wait_until 5 moved || fail "$STEP: the client area starts at $(client_position "$id"), expected x = $(( 40 + left ))"
shows_outer

step "drag the frame's lower right corner by 100,60"
read -r x y <<<"$(client_position "$id")"
read -r _ right _ bottom <<<"$(frame_extents "$id")"
# Inside the frame, just beyond the client area's lower right corner.
grip_x=$(( x + 600 + right / 2 )) grip_y=$(( y + 400 + bottom / 2 ))
xdotool mousemove "$grip_x" "$grip_y" mousedown 1
for i in 1 2 3 4 5; do xdotool mousemove "$(( grip_x + 20 * i ))" "$(( grip_y + 12 * i ))"; done
xdotool mouseup 1
expect_client 700x460
shows_outer

step "close"
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after a polite close, expected 0"

[ "$traced" = --trace ] || exit 0
apitrace dump --color=never --call-nos=no "$WORK/run.trace" >"$WORK/calls.txt" 2>/dev/null \
  || fail "apitrace could not read the trace"
viewports=$(grep '^glViewport' "$WORK/calls.txt" | grep -v '// fake' \
  | sed 's/.*width = \([0-9]*\), height = \([0-9]*\)).*/\1x\2/' | tr '\n' ' ')
# The drag may pass through sizes between the restored and the dragged one; every other size comes once.
python3 - "$viewports" "${SIZES[*]}" <<'PY' || fail "glViewport calls: $viewports
expected ${SIZES[*]:0:4}, then growing sizes up to ${SIZES[4]}"
import sys
sizes = [tuple(map(int, s.split("x"))) for s in sys.argv[1].split()]
want = [tuple(map(int, s.split("x"))) for s in sys.argv[2].split()]
start, resized, maximised, restored, dragged = want
drag = sizes[4:]
ok = (sizes[:4] == [start, resized, maximised, restored] and drag and drag[-1] == dragged
      and all(a[0] <= b[0] and a[1] <= b[1] and a != b for a, b in zip([restored] + drag, drag)))
sys.exit(0 if ok else 1)
PY
