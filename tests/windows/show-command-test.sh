#!/bin/bash
# The window opens the way the program was started: `start /max` (STARTF_USESHOWWINDOW with
# SW_SHOWMAXIMIZED) opens it maximised, and the program still ends with exit code 0 when closed.
. "$(dirname "$0")/wine-env.sh"
start_app_maximised() {
  "$WINE" start /wait /max /unix "$EXE" >"$work/app.log" 2>&1 &
  app_pid=$!
}
start_app_maximised
id=$(window_for 120 Form1)
maximised() { xprop -id "$id" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ\|_NET_WM_STATE_MAXIMIZED_HORZ, _NET_WM_STATE_MAXIMIZED_VERT'; }
wait_until 30 maximised || fail "window not maximised: $(xprop -id "$id" _NET_WM_STATE)"
wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
