#!/usr/bin/env bash
# The main window on sway, which draws the frame itself (server-side decorations): title, app id, client
# area 426x293 surface units, the same picture as the X11 build's at the same viewport (the client area:
# the program knows no frame), and a polite close that ends the program with exit code 0 and nothing on
# stderr. At output scale 2 the program sees 192 dots per inch, as the X11 build does with Xft.dpi 192: its
# client area is the X11 build's at 192 dpi in whole surface units (with Debian's fonts 822x565 pixels
# become 411x282 units), drawn sharp at 822x564 pixels: pixel for pixel the X11 picture at that size.
# With FIRST_FRAME_GATE preloaded, the window is first looked at while the first frame is held back: the
# client area shows only the background colour (240,240,240).
#   window_test.sh PROGRAM [FIRST_FRAME_GATE]   (inside tests/lib/with-wayland sway [--scale N])
. "$(dirname "$0")/lib.sh"
program=$1 gate=${2:-}
scale=${COMPOSITOR_SCALE:-1}

x11_size=$("$E2E_DIR/../lib/with-xvfb" --dpi 96 -- "$WAYLAND_DIR/x11_reference.sh" "$program" "$WORK/x11.png" \
  $(( 96 * scale ))) || fail "no X11 reference picture"
units="$(( ${x11_size%x*} / scale ))x$(( ${x11_size#*x} / scale ))"
pixels="$(( ${units%x*} * scale ))x$(( ${units#*x} * scale ))"
if [ "$pixels" != "$x11_size" ]; then
  "$E2E_DIR/../lib/with-xvfb" --dpi 96 -- "$WAYLAND_DIR/x11_reference.sh" "$program" "$WORK/x11.png" \
    $(( 96 * scale )) "$pixels" >/dev/null || fail "no X11 reference picture at $pixels"
fi

if [ -n "$gate" ]; then
  FIRST_FRAME_GATE=$WORK/open LD_PRELOAD=$gate start_program "$program"
  wait_sway_window Form1
  wait_until 5 sway_shows_only_background Form1 "$WORK/first.png" \
    || fail "before the first frame the client area shows $(colours "$WORK/first.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
  touch "$WORK/open"
else
  start_program "$program"
  wait_sway_window Form1
fi
[ "$(sway_window Form1 app_id)" = boxview ] || fail "app id '$(sway_window Form1 app_id)', expected boxview"
[ "$(sway_window Form1 pid)" = "$PROGRAM_PID" ] || fail "the window is not the program's"
read -r _ _ w h <<<"$(sway_window Form1 rect)"
[ "${w}x$h" = "$units" ] || fail "client area ${w}x$h, expected $units (the X11 build's $x11_size at scale $scale)"

# Pixel for pixel: a format of fewer colour bits (5-6-5) would shift every shade a little.
same_as_x11() {
  sway_shoot Form1 "$WORK/shot.png" || return 1
  LAST_DIFF=$(compare -metric AE "$WORK/shot.png" "$WORK/x11.png" null: 2>&1)
  [ "$LAST_DIFF" = 0 ]
}
LAST_DIFF="no picture taken"
wait_until 10 same_as_x11 || fail "the picture differs from the X11 build's in $LAST_DIFF pixels"

sway_close Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the compositor's close, expected 0"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
