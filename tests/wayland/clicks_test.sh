#!/usr/bin/env bash
# A person's clicks on sway, through a virtual pointer (virtual_pointer.cpp): a click on OK closes the
# "ChoosePixelFormat failed" box (here without an EGL driver), and, once sway leaves the frame to the
# program (border csd), a click on the close button of libdecor's title bar (its right end) closes the
# form, which ends the program with exit code 0.
#   clicks_test.sh PROGRAM VIRTUAL_POINTER   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1 click=$2

mkdir "$WORK/no-drivers"
swaymsg 'for_window [title="^Form1$"] border csd' >/dev/null
LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"
wait_sway_window Error
read -r x y w h <<<"$(sway_window Error rect)"
# The OK button is centred, its middle about 20 units above the box's bottom edge.
"$click" $(( x + w / 2 )) $(( y + h - 20 )) 1024 768 || fail "no virtual pointer"
box_closed() { ! sway_window Error >/dev/null; }
wait_until 5 box_closed || fail "a click on OK left the box open"

wait_sway_window Form1
titled() { read -r x y w h <<<"$(sway_window Form1 rect)" && [ "$h" -gt 293 ]; }
wait_until 10 titled || fail "no frame of the program's own"
# libdecor's close button: the last 32 columns of its 24-row title bar.
"$click" $(( x + w - 16 )) $(( y + 12 )) 1024 768 || fail "no virtual pointer"
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after a click on the close button, expected 0"
