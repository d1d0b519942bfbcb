#!/bin/bash
# A WM_QUIT the program did not post (another program's PostThreadMessage) ends its message loop as it
# ends any Win32 program's, with the exit code the message carries; the form still closes on the way out:
# its OnClose deletes the context, once.
. "$(dirname "$0")/wine-env.sh"
trace_app
id=$(window_for 120 Form1)
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s"
timeout $((60 * PATIENCE)) "$WINE" "$BOXVIEW_WINDOWS_BUILD/tests/windows/probe/post_quit.exe" Form1 3 \
  || fail "post_quit.exe could not post the message"
pid=$app_pid
wait_until 60 eval '! kill -0 '"$pid"' 2>/dev/null' || fail "boxview.exe still running $((60 * PATIENCE)) s after WM_QUIT"
wait "$pid"
code=$?
app_pid=
[ "$code" = 3 ] || { cat "$work/app.log" >&2; fail "exit code $code, expected the message's 3"; }
calls=$(gl_calls)
context=$(program_context) || exit 1
deletions=$(echo "$calls" | grep -c " glXDestroyContext(.*ctx = $context)")
[ "$deletions" = 1 ] || fail "context $context deleted $deletions times, expected once: OnClose did not run"
