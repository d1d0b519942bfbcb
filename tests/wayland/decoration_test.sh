#!/usr/bin/env bash
# A compositor that offers server-side decorations may still answer the request for them with client_side:
# sway does once told `border csd`, here while the window is open. The program then draws the frame itself
# (libdecor), as on weston: the window sway manages grows by the frame's title bar above the client area,
# sway draws no frame of its own around it, and the view follows the new outer size (the client area plus
# the title bar). The program goes on and a polite close still ends it with exit code 0.
#   decoration_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

start_program "$program"
wait_sway_window Form1
sway_wait_box_for Form1 426 293
read -r _ _ w h <<<"$(sway_window Form1 rect)"
read -r _ _ _ outer_h <<<"$(sway_window Form1 outer)"
[ "${w}x$h" = 426x293 ] && [ "$outer_h" -gt "$h" ] || fail "before: client ${w}x$h in sway's frame of height $outer_h"

# The rule also covers the window the program then opens anew.
swaymsg 'for_window [title="^Form1$"] border csd' >/dev/null
swaymsg '[title="^Form1$"] border csd' >/dev/null || fail "sway refuses border csd"

# The window sway manages: the client area under a title bar T rows high, with no frame of sway's.
own_frame() {
  local x y ow oh
  read -r x y w h <<<"$(sway_window Form1 rect)" || return 1
  read -r _ _ ow oh <<<"$(sway_window Form1 outer)"
  LAST_SEEN="window ${w}x$h, sway's frame ${ow}x$oh"
  [ "$w" = 426 ] && [ "$h" -gt 293 ] && [ "${ow}x$oh" = "${w}x$h" ] || return 1
  title=$(( h - 293 ))
  grim -g "$x,$y ${w}x$h" "$WORK/window.png" 2>/dev/null || return 1
  convert "$WORK/window.png" -crop "426x$title+0+0" +repage "$WORK/title.png"
  convert "$WORK/window.png" -crop "426x293+0+$title" +repage "$WORK/client.png"
  [ "$(pixel "$WORK/title.png" 0 0)" != "0,0,0" ]
}
LAST_SEEN="nothing"
wait_until 10 own_frame || fail "no frame of the program's own after sway answered client_side: $LAST_SEEN"

in_client() {
  own_frame || return 1
  got=$(box_bounds "$WORK/client.png")
  LAST_BOUNDS="box at $got, expected $want"
  bounds_near "$got" "$want"
}
want=$(expected_box_bounds 426 293 426 $(( 293 + title )))
wait_until 10 in_client || fail "the viewport is not the outer size 426x$(( 293 + title )): $LAST_BOUNDS"

sway_close Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the compositor's close, expected 0"
[ ! -s "$WORK/stderr" ] || fail "the program wrote to stderr"
