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
expect_outer() {
  local want=$1 got
  wait_until 5 outer_size_is "$id" "$want" \
    || fail "$STEP: outer size $(outer_size "$id"), expected $want"
}

step "start"
expect_outer 428x318
wait_box_for "$id" 428 318

step "resize the client area to 600x400"
xdotool windowsize "$id" 600 400
expect_outer 602x425
wait_box_for "$id" 602 425

step "maximise"
wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
expect_outer 1024x768
wait_box_for "$id" 1024 768

step "restore from maximised"
wmctrl -i -r "$id" -b remove,maximized_vert,maximized_horz
expect_outer 602x425
wait_box_for "$id" 602 425

step "minimise"
xdotool windowminimize "$id"
wait_until 5 bash -c "! xwininfo -id $id | grep -q IsViewable" || fail "$STEP: the window is still viewable"
step "restore from minimised"
wmctrl -i -a "$id"
wait_until 5 is_viewable "$id" || fail "$STEP: the window did not come back"
wait_box_for "$id" 602 425

step "move"
xdotool windowmove "$id" 40 60
wait_until 5 bash -c "xwininfo -id $id | grep -q 'Absolute upper-left X:  41'" \
  || fail "$STEP: the window did not move: $(xwininfo -id "$id" | grep Absolute | tr '\n' ' ')"
wait_box_for "$id" 602 425

step "drag the frame's lower right corner by 100,60"
read -r x y <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')"
grip_x=$(( x + 600 )) grip_y=$(( y + 400 + 2 ))   # inside the bottom border, at the corner
xdotool mousemove "$grip_x" "$grip_y" mousedown 1
for i in 1 2 3 4 5; do xdotool mousemove "$(( grip_x + 20 * i ))" "$(( grip_y + 12 * i ))"; done
xdotool mouseup 1
expect_outer 702x485
wait_box_for "$id" 702 485

step "close"
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after a polite close, expected 0"

[ "$traced" = --trace ] || exit 0
apitrace dump --color=never --call-nos=no "$WORK/run.trace" >"$WORK/calls.txt" 2>/dev/null \
  || fail "apitrace could not read the trace"
viewports=$(grep '^glViewport' "$WORK/calls.txt" | grep -v '// fake' \
  | sed 's/.*width = \([0-9]*\), height = \([0-9]*\)).*/\1x\2/' | tr '\n' ' ')
# The drag may pass through sizes between 602x425 and 702x485; every other size comes exactly once.
python3 - "$viewports" <<'PY' || fail "glViewport calls: $viewports
expected 428x318 602x425 1024x768 602x425, then growing sizes up to 702x485"
import sys
sizes = [tuple(map(int, s.split("x"))) for s in sys.argv[1].split()]
drag = sizes[4:]
ok = (sizes[:4] == [(428, 318), (602, 425), (1024, 768), (602, 425)] and drag and drag[-1] == (702, 485)
      and all(a[0] <= b[0] and a[1] <= b[1] and a != b for a, b in zip([(602, 425)] + drag, drag)))
sys.exit(0 if ok else 1)
PY
