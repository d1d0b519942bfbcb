#!/bin/bash
# Without an X display Wine can create no top-level window (message-only windows, such as the timer's, still
# work): the program says so in one line on stderr and ends with exit code 1, rather than running on with no
# window and drawing through GetDC(NULL), the screen's device context.
. "$(dirname "$0")/wine-env.sh"
start_app env -u DISPLAY
wait_until 120 eval '! kill -0 "$app_pid" 2>/dev/null' || fail "boxview.exe still runs 120 s after it started without a display"
code=0
wait "$app_pid" || code=$?
app_pid=
# Wine's own processes may add lines of their own; the program's start with its name.
said=$(tr -d '\r' <"$work/app.log" | grep '^boxview: ')
[ "$code" = 1 ] || fail "exit code $code, expected 1; the program said: ${said:-nothing}"
[[ "$said" == 'boxview: Win32: cannot create the window "Form1" (error '*')' ]] \
  || fail "expected one line 'boxview: Win32: cannot create the window \"Form1\" (error N)', the program said: ${said:-nothing}"
