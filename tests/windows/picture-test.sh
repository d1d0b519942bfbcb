#!/bin/bash
# The Windows build draws the same picture as the Linux build for the same viewport. Both render with
# Mesa's llvmpipe; the Linux window is sized so that its outer size equals the Windows build's 434x320,
# and the bottom-left 426x293 of both client areas (the part of the viewport both show) is compared.
#
# Tolerance: a channel may differ by 3 of 255, and at most 40 pixels may differ more. The 64-bit twin
# matches the Linux build exactly; the 32-bit build runs 32-bit Mesa and Wine computes the look-at with
# x87 arithmetic, so a colour may round differently or a silhouette pixel flip. A viewport one pixel
# wider already moves the outline by about 130 pixels, and a wrong colour or light changes about 20000.
. "$(dirname "$0")/wine-env.sh"
readonly WIDTH=426 HEIGHT=293 MAX_DIFFERENT=40

stable_capture() {   # stable_capture ID FILE: two captures in a row agree, and show a frame
  local geometry
  geometry=$(geometry_of "$1")
  import -window root -crop "$geometry" +repage "$2.a.png" 2>/dev/null &&
    sleep 0.2 && import -window root -crop "$geometry" +repage "$2" 2>/dev/null &&
    [ "$(compare -metric AE "$2.a.png" "$2" null: 2>&1)" = 0 ] &&
    [ "$(convert "$2" -format '%k' info:)" -ge 3 ]
}

start_app
id=$(window_for 120 Form1)
wait_until 60 stable_capture "$id" "$work/windows.png" || fail "no steady frame from boxview.exe within $((60 * PATIENCE)) s"
wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60

"$BOXVIEW_LINUX" >"$work/linux.log" 2>&1 &
linux_pid=$!
trap 'kill $linux_pid 2>/dev/null; stop_wine' EXIT
id=$(window_for 30 Form1)
read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ -n "${bottom:-}" ] || fail "openbox set no frame extents on the Linux window"
client_w=$((434 - left - right)) client_h=$((320 - top - bottom))
xdotool windowsize "$id" "$client_w" "$client_h"
linux_matches() {
  [ "$(size_of "$id")" = "${client_w}x${client_h}" ] || return 1
  local geometry x y
  geometry=$(geometry_of "$id")
  x=${geometry#*+} x=${x%+*} y=${geometry##*+}
  import -window root -crop "${WIDTH}x${HEIGHT}+$x+$((y + client_h - HEIGHT))" +repage "$work/linux.png" 2>/dev/null || return 1
  different=$(compare -metric AE -fuzz 1.2% "$work/windows.png" "$work/linux.png" "$work/diff.png" 2>&1)
  [ "$different" -le "$MAX_DIFFERENT" ] 2>/dev/null
}
if ! wait_until 30 linux_matches; then
  cp "$work/windows.png" "$work/linux.png" "$work/diff.png" "${TMPDIR:-/tmp}/" 2>/dev/null
  fail "${different:-?} of $((WIDTH * HEIGHT)) pixels differ beyond 3/255 (at most $MAX_DIFFERENT allowed);" \
       "pictures kept as ${TMPDIR:-/tmp}/windows.png, linux.png, diff.png"
fi
kill "$linux_pid"
