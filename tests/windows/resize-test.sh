#!/bin/bash
# Resizing by the frame, maximising and restoring each give the view the new outer size that
# GetWindowRect reports; minimising and restoring from the icon change nothing. Under Wine the outer size
# is the client area (Wine's X window) plus the Windows frame and caption: 8 more wide, 27 more high.
. "$(dirname "$0")/wine-env.sh"

outer_of() { local w=${1%x*} h=${1#*x}; echo "$((w + 8))x$((h + 27))"; }
size_is() { [ "$(size_of "$id")" = "$1" ]; }
state_has() { xprop -id "$id" _NET_WM_STATE | grep -q "$1"; }
map_state_is() { xwininfo -id "$id" | grep -q "Map State: $1"; }
# The width of the drawn box on screen: the window's picture with its black background trimmed away. The
# view spans the outer size, so the box grows and shrinks with it; X confirms a new size before Wine has
# told the program, and the next step must not start until the program has drawn for the size it has.
box_width() {
  import -window root -crop "$(geometry_of "$id")" +repage "$work/box.png" 2>/dev/null \
    && convert "$work/box.png" -trim -format '%w' info: 2>/dev/null
}
box_drawn_at() { local now; now=$(box_width) && [ "$now" != "$1" ] && echo "$now"; }

trace_app
id=$(window_for 120 Form1)
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s"
expected=434x320
box=$(box_width)

xdotool windowsize "$id" 600 400
wait_until 30 size_is 600x400 || fail "client did not become 600x400 (is $(size_of "$id"))"
expected+=" $(outer_of 600x400)"
box=$(wait_until 30 box_drawn_at "$box") || fail "the picture did not follow the resize to 600x400"

wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
wait_until 30 state_has _NET_WM_STATE_MAXIMIZED_HORZ || fail "window not maximised"
wait_until 30 eval '! size_is 600x400' || fail "maximised window kept 600x400"
maximised=$(size_of "$id")
expected+=" $(outer_of "$maximised")"
box=$(wait_until 30 box_drawn_at "$box") || fail "the picture did not follow the maximised size"

wmctrl -i -r "$id" -b remove,maximized_vert,maximized_horz
wait_until 30 size_is 600x400 || fail "restored client is $(size_of "$id"), expected 600x400"
expected+=" $(outer_of 600x400)"
box=$(wait_until 30 box_drawn_at "$box") || fail "the picture did not follow the restored size"

xdotool windowminimize "$id"
wait_until 30 map_state_is IsUnMapped || fail "window not minimised"
wmctrl -i -a "$id"
wait_until 30 map_state_is IsViewable || fail "window not restored from minimised"
# Give a wrong resize after restoring the time to reach the program before it closes.
wait_until 30 has_frame "$id" || fail "no frame after restoring"
sleep 1

wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
viewports=$(program_viewports)
[ "$viewports" = "$expected" ] || fail "viewports: $viewports"$'\n'"expected:  $expected (maximised client $maximised)"
