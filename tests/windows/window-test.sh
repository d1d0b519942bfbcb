#!/bin/bash
# boxview.exe under Wine with openbox: the window "Form1" opens with a 426x293 client area, its view
# takes the outer size the Win32 API reports (GetWindowRect: 434x320, frame and caption included), frames
# keep coming, and a polite close (wmctrl -c) ends the program with exit code 0 after it made no context
# current and deleted its context exactly once.
. "$(dirname "$0")/wine-env.sh"

trace_app
id=$(window_for 120 Form1)
client=$(size_of "$id")
[ "$client" = 426x293 ] || fail "client area $client, expected 426x293"
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s of the window appearing"

wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60

viewports=$(program_viewports)
[ "${viewports%% *}" = 434x320 ] || fail "first viewport ${viewports%% *}, expected 434x320 (all: $viewports)"

calls=$(gl_calls)
context=$(program_context) || exit 1
deletions=$(echo "$calls" | grep -c " glXDestroyContext(.*ctx = $context)")
[ "$deletions" = 1 ] || fail "context $context deleted $deletions times, expected once"
echo "$calls" | grep -B1 " glXDestroyContext(.*ctx = $context)" | head -n1 | grep -q ' glXMakeCurrent(.*ctx = NULL)' \
  || fail "context $context was deleted while still current"
frames=$(echo "$calls" | grep -c ' glXSwapBuffers(')
[ "$frames" -ge 1 ] || fail "no frame was presented"
after=$(echo "$calls" | sed -n "/ glXDestroyContext(.*ctx = $context)/,\$p" | grep -c ' glClear(\| glBegin(\| glXSwapBuffers(')
[ "$after" = 0 ] || fail "$after drawing calls after the context was deleted"
