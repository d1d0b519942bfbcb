#!/usr/bin/env bash
# Takes the X11 build's picture of the main window as the reference for the Wayland one: on a server with
# no window manager the outer size is the client area, as under a compositor's own frame.
# Prints the client size the X11 build opened with; with SIZE the picture is taken after a resize to it.
#   x11_reference.sh PROGRAM OUT.png [DPI [SIZE]]   (run inside tests/lib/with-xvfb)
. "$(dirname "$0")/../e2e/lib.sh"
program=$1 out=$2 dpi=${3:-96} resize=${4:-}
[ "$dpi" = 96 ] || echo "Xft.dpi: $dpi" | xrdb -merge
start_program env BOXVIEW_PLATFORM=x11 "$program"
id=$(wait_window Form1)
size=$(client_size "$id")
echo "$size"
if [ -n "$resize" ]; then
  xdotool windowsize "$id" "${resize%x*}" "${resize#*x}"
  wait_until 5 test "$(client_size "$id")" = "$resize" || fail "the X11 window did not take $resize"
  size=$resize
fi
wait_box_for "$id" "${size%x*}" "${size#*x}"
shoot "$id" "$out" || fail "cannot take the X11 picture"
kill "$PROGRAM_PID"
