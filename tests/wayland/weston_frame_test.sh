#!/usr/bin/env bash
# On weston, which offers no server-side decorations, the program draws the frame itself (libdecor), and
# the outer size it sees (its viewport) is the client area plus that frame, as measured on the screen:
# the client area is the 426x293 black rectangle, the frame's title bar the band of one colour above it.
# With --trace (apitrace) also: the frame is known before the window is shown, so the view is set once, to
# that outer size, and never changed.
#   weston_frame_test.sh PROGRAM [--trace]   (inside tests/lib/with-wayland weston)
. "$(dirname "$0")/lib.sh"
program=$1 trace=${2:-}

# Finds the client area on the screen (x y of its top left corner) by its black background.
client_on_screen() {
  weston_shoot "$WORK/screen.png" || return 1
  read -r w h x y <<<"$(convert "$WORK/screen.png" -fill white +opaque black -negate -trim \
    -format '%w %h %X %Y' info: 2>/dev/null)"
  LAST_SEEN="black area ${w}x$h"
  [ "${w}x$h" = 426x293 ] && CLIENT="${x#+} ${y#+}"
}

if [ "$trace" = --trace ]; then
  start_program apitrace trace --api egl -o "$WORK/run.trace" "$program"
else
  start_program "$program"
fi
LAST_SEEN="no screenshot"
wait_until 20 client_on_screen || fail "no 426x293 client area on the screen: $LAST_SEEN"
read -r x y <<<"$CLIENT"

# The title bar: rows of the colour just above the client area, at its left edge (clear of the title).
frame=$(pixel "$WORK/screen.png" "$x" $(( y - 1 )))
title=0
while [ $(( y - 1 - title )) -ge 0 ] && [ "$(pixel "$WORK/screen.png" "$x" $(( y - 1 - title )))" = "$frame" ]; do
  title=$(( title + 1 ))
done
[ "$title" -gt 0 ] && [ "$frame" != "0,0,0" ] || fail "no frame drawn above the client area (colour $frame)"

# The picture follows the outer size: the client area plus the title bar.
in_client() {
  weston_shoot "$WORK/screen.png" && convert "$WORK/screen.png" -crop "426x293+$x+$y" +repage "$WORK/client.png" || return 1
  got=$(box_bounds "$WORK/client.png")
  LAST_BOUNDS="box at $got, expected $want"
  awk -v g="$got" -v w="$want" 'BEGIN {
    n = split(g, a, " "); split(w, b, " "); if (n != 4) exit 1
    for (i = 1; i <= 4; i++) { d = a[i] - b[i]; if (d > 1 || d < -1) exit 1 }
  }'
}
want=$(expected_box_bounds 426 293 426 $(( 293 + title )))
wait_until 10 in_client || fail "the viewport is not the outer size 426x$(( 293 + title )): $LAST_BOUNDS"

if [ "$trace" = --trace ]; then
  kill "$(pgrep -P "$PROGRAM_PID")"
  wait_exit 5
  views=$(apitrace dump --color=never --call-nos=no "$WORK/run.trace" 2>/dev/null | grep '^glViewport' | grep -v '// fake')
  [ "$views" = "glViewport(x = 0, y = 0, width = 426, height = $(( 293 + title )))" ] \
    || fail "the view was set to: $(echo "$views" | tr '\n' ' '), expected once to 426x$(( 293 + title ))"
fi
