#!/usr/bin/env bash
# On an X server without GLX the pixel format cannot be chosen: the "Error" box says so while the main
# window is still hidden, and one line on stderr says why; after OK the main window opens showing only its
# background (240,240,240), and closing it ends the program with exit code 0.
#   no_glx_test.sh PROGRAM [CALL_ORDER_PROBE]   (on a server without GLX; the probe shows the box's text)
. "$(dirname "$0")/lib.sh"
program=$1 probe=${2:-}

if [ -n "$probe" ]; then
  export CALL_ORDER_LOG=$WORK/calls.txt
  LD_PRELOAD=$probe start_program "$program"
  unset CALL_ORDER_LOG
else
  start_program "$program"
fi
box=$(wait_window Error)
! find_viewable Form1 >/dev/null || fail "the main window is shown before the error was acknowledged"
if [ -n "$probe" ]; then
  wait_until 10 grep -qx 'XDrawString ChoosePixelFormat failed' "$WORK/calls.txt" \
    || fail "the box does not show 'ChoosePixelFormat failed'; text drawn: $(grep XDrawString "$WORK/calls.txt" | tr '\n' ' ')"
fi

xdotool windowactivate --sync "$box" key Return
id=$(wait_window Form1)
wait_until 5 bash -c "! xwininfo -id $box >/dev/null 2>&1 || ! xwininfo -id $box | grep -q IsViewable" \
  || fail "the box is still open after Return"
[ "$(client_size "$id")" = 426x293 ] || fail "client area $(client_size "$id"), expected 426x293"
# Ticks go on and draw nothing: the client area stays the background colour.
for look in 1 2 3 4 5; do
  wait_until 5 shoot "$id" "$WORK/look.png" || fail "cannot take a picture of the window"
  [ "$(colours "$WORK/look.png")" = "$BACKGROUND" ] \
    || fail "look $look: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
  sleep 0.05
done

close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after closing, expected 0"
expected="boxview: GLX: no pixel formats: the X server on display \"$DISPLAY\" has no GLX"
[ "$(cat "$WORK/stderr")" = "$expected" ] \
  || fail "stderr holds '$(cat "$WORK/stderr")', expected the one line '$expected'"
