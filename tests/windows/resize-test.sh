#!/bin/bash
# Resizing by the frame, maximising and restoring each give the view the new outer size that
# GetWindowRect reports; minimising and restoring from the icon change nothing. Under Wine the outer size
# is the client area (Wine's X window) plus the Windows frame and caption: 8 more wide, 27 more high.
. "$(dirname "$0")/wine-env.sh"

outer_of() { local w=${1%x*} h=${1#*x}; echo "$((w + 8))x$((h + 27))"; }
size_is() { [ "$(size_of "$id")" = "$1" ]; }
state_has() { xprop -id "$id" _NET_WM_STATE | grep -q "$1"; }
map_state_is() { xwininfo -id "$id" | grep -q "Map State: $1"; }

trace_app
id=$(window_for 120 Form1)
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s"
expected=434x320

xdotool windowsize "$id" 600 400
wait_until 30 size_is 600x400 || fail "client did not become 600x400 (is $(size_of "$id"))"
expected+=" $(outer_of 600x400)"
wait_until 30 view_is "$(outer_of 600x400)" || fail "the view does not follow the resize: $LAST_VIEW"

wmctrl -i -r "$id" -b add,maximized_vert,maximized_horz
wait_until 30 state_has _NET_WM_STATE_MAXIMIZED_HORZ || fail "window not maximised"
wait_until 30 eval '! size_is 600x400' || fail "maximised window kept 600x400"
maximised=$(size_of "$id")
expected+=" $(outer_of "$maximised")"
wait_until 30 view_is "$(outer_of "$maximised")" || fail "the view does not follow the maximised window: $LAST_VIEW"

wmctrl -i -r "$id" -b remove,maximized_vert,maximized_horz
wait_until 30 size_is 600x400 || fail "restored client is $(size_of "$id"), expected 600x400"
expected+=" $(outer_of 600x400)"
wait_until 30 view_is "$(outer_of 600x400)" || fail "the view does not follow the restored window: $LAST_VIEW"

xdotool windowminimize "$id"
wait_until 30 map_state_is IsUnMapped || fail "window not minimised"
wmctrl -i -a "$id"
wait_until 30 map_state_is IsViewable || fail "window not restored from minimised"
# Give a wrong resize after restoring the time to reach the program before it closes.
wait_until 30 has_frame "$id" || fail "no frame after restoring"
sleep "$(scaled 1)"   # longer on a busy machine (tests/lib/wait.sh)

wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
viewports=$(program_viewports)
[ "$viewports" = "$expected" ] || fail "viewports: $viewports"$'\n'"expected:  $expected (maximised client $maximised)"
