#!/bin/bash
# Ending the Windows session (wineboot --end-session sends WM_QUERYENDSESSION and WM_ENDSESSION) ends the
# program without closing its form: the context it made current is never released by it.
. "$(dirname "$0")/wine-env.sh"
trace_app
id=$(window_for 120 Form1)
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s"
timeout $((60 * PATIENCE)) "$WINE" wineboot --end-session || fail "wineboot --end-session failed"
wait_app_exit 60
calls=$(gl_calls)
context=$(program_context) || exit 1
! echo "$calls" | grep -q " glXDestroyContext(.*ctx = $context)" || fail "the form was closed: context $context deleted"
