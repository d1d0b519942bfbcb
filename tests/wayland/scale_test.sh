#!/usr/bin/env bash
# The buffer scale follows the output the window is on, and the picture is then the same, pixel for pixel,
# as a fresh start on such an output at the same size:
# - the output's scale changed while the program runs (1 to 2 and back): the window keeps its size on the
#   screen (surface units) and draws sharp at the new scale, with the viewport of its new size in pixels;
# - the window moved to a second output of scale 2, and back;
# - with outputs of scales 1 and 2, the window opens on either with the size of that output's resolution.
# Each picture is taken at its output's own scale (grim -s), as the screen shows it. With --trace
# (apitrace) also: the view the program sets follows each change of scale, in pixels.
#   scale_test.sh PROGRAM [--trace]   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1 trace=${2:-}

# shoot SCALE FILE: the client area of Form1, at that many pixels per surface unit.
shoot() {
  local x y w h
  read -r x y w h <<<"$(sway_window Form1 rect)" || return 1
  [ -n "$h" ] && grim -s "$1" -g "$x,$y ${w}x$h" "$2" 2>/dev/null
}
client_is() {
  local w h
  read -r _ _ w h <<<"$(sway_window Form1 rect)"
  LAST_SIZE="${w}x$h"
  [ "$LAST_SIZE" = "$1" ]
}
# same_as SCALE REFERENCE: whether the client area, at that scale, is the reference picture.
same_as() {
  shoot "$1" "$WORK/shot.png" || return 1
  LAST_DIFF=$(compare -metric AE "$WORK/shot.png" "$2" null: 2>&1)
  [ "$LAST_DIFF" = 0 ]
}
expect_picture() {
  LAST_DIFF="no picture taken"
  wait_until 10 same_as "$1" "$2" || fail "$CASE: the picture differs from $(basename "$2" .png) in $LAST_DIFF pixels"
}
# expect_viewport SCALE SIZE: the window is SIZE surface units and shows the box drawn for its size in pixels.
expect_viewport() {
  wait_until 10 client_is "$2" || fail "$CASE: client area $LAST_SIZE, expected $2"
  COMPOSITOR_SCALE=$1 sway_wait_box_for Form1 $(( ${2%x*} * $1 )) $(( ${2#*x} * $1 ))
}
output_scale() { swaymsg "output $1 scale $2" >/dev/null || fail "cannot set the scale of $1"; }
close_program() {
  sway_close Form1
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
  [ -n "$traced" ] || [ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
}
# Places the window near its output's top left corner: sway keeps a floating window where it was when its
# output's scale grows, which may put it partly off the output.
place() { swaymsg "[title=\"^Form1\$\"] move position 20 40" >/dev/null; }
traced=
start() {
  start_program ${traced:+apitrace trace --api egl -o "$WORK/run.trace"} "$program"
  wait_sway_window Form1
  place
}
# Makes the client area width x height surface units: sway's size includes its frame, measured on the way.
client_changed_from() { ! client_is "$1"; }
resize_client() {
  local w h before
  before=$(sway_window Form1 rect | awk '{ print $3 "x" $4 }')
  swaymsg "[title=\"^Form1\$\"] resize set $1 $2" >/dev/null
  # Until the first size has arrived (with sway's frame it is not the one asked for): waiting for the asked
  # one would sit out the whole limit every time.
  wait_until 5 client_changed_from "$before"
  read -r _ _ w h <<<"$(sway_window Form1 rect)"
  swaymsg "[title=\"^Form1\$\"] resize set $(( 2 * $1 - w )) $(( 2 * $2 - h ))" >/dev/null
  wait_until 5 client_is "$1x$2" || fail "$CASE: cannot give the window a client area of $1x$2 (it has $LAST_SIZE)"
}

# The references: fresh starts at scale 2, as opened and at the scale-1 size in surface units, and at 1.
CASE="fresh start at scale 2"
output_scale HEADLESS-1 2
start
start2=$(sway_window Form1 rect | awk '{ print $3 "x" $4 }')
[ "$start2" != 426x293 ] || fail "$CASE: the client area at scale 2 is the one at scale 1"
expect_viewport 2 "$start2"
shoot 2 "$WORK/fresh2.png"
resize_client 426 293
expect_viewport 2 426x293
shoot 2 "$WORK/fresh2_at_1.png"
close_program

CASE="fresh start at scale 1"
output_scale HEADLESS-1 1
[ "$trace" = --trace ] && traced=yes
start
expect_viewport 1 426x293
shoot 1 "$WORK/fresh1.png"

# The output's scale changed under the running program.
CASE="output scale 1 to 2"
output_scale HEADLESS-1 2
expect_viewport 2 426x293
expect_picture 2 "$WORK/fresh2_at_1.png"
CASE="output scale 2 back to 1"
output_scale HEADLESS-1 1
expect_viewport 1 426x293
expect_picture 1 "$WORK/fresh1.png"

# A second output, of scale 2, to the right of the first.
swaymsg create_output >/dev/null || fail "sway cannot add an output"
wait_until 5 eval 'swaymsg -t get_outputs | grep -q HEADLESS-2' || fail "no second output"
swaymsg "output HEADLESS-2 resolution 1024x768 position 1024 0 scale 2" >/dev/null
swaymsg "focus output HEADLESS-1" >/dev/null
move_to() {
  swaymsg "[title=\"^Form1\$\"] move container to output $1" >/dev/null || fail "$CASE: cannot move the window"
  place
}
CASE="moved to the output of scale 2"
move_to HEADLESS-2
expect_viewport 2 426x293
expect_picture 2 "$WORK/fresh2_at_1.png"
CASE="moved back to the output of scale 1"
move_to HEADLESS-1
expect_viewport 1 426x293
expect_picture 1 "$WORK/fresh1.png"
close_program
if [ -n "$traced" ]; then
  traced=
  views=$(apitrace dump --color=never --call-nos=no "$WORK/run.trace" 2>/dev/null | grep '^glViewport' \
    | grep -v '// fake' | sed 's/.*width = \([0-9]*\), height = \([0-9]*\).*/\1x\2/' | uniq | tr '\n' ' ')
  [ "$views" = "426x293 852x586 426x293 852x586 426x293 " ] \
    || fail "the view was set to: $views, expected 426x293, then 852x586 and back, twice"
fi

# Opening with both outputs present: the size is that of the output the window opens on (sway opens it
# on the focused one).
CASE="opened on the output of scale 1 beside one of scale 2"
swaymsg "focus output HEADLESS-1" >/dev/null
start
expect_viewport 1 426x293
expect_picture 1 "$WORK/fresh1.png"
close_program
CASE="opened on the output of scale 2 beside one of scale 1"
swaymsg "focus output HEADLESS-2" >/dev/null
start
expect_viewport 2 "$start2"
expect_picture 2 "$WORK/fresh2.png"
close_program
