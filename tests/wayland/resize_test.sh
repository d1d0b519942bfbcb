#!/usr/bin/env bash
# The compositor's resizes reach FormResize with the new outer size (sway draws the frame, so the outer
# size is the client area) and the picture follows: a resize, fullscreen, and back. A configure that does
# not change the size (focus, a repeated size) calls nothing, which the GL stream test shows; here only
# that the picture stays right.
#   resize_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

client_is() {
  local w h
  read -r _ _ w h <<<"$(sway_window Form1 rect)"
  LAST_SIZE="${w}x$h"
  [ "$LAST_SIZE" = "$1" ]
}

start_program "$program"
wait_sway_window Form1
sway_wait_box_for Form1 426 293

# step NAME COMMAND SIZE: after a swaymsg command the client area and the picture's viewport are SIZE.
step() {
  CASE=$1
  swaymsg "[title=\"^Form1\$\"] $2" >/dev/null || fail "$CASE: swaymsg $2 failed"
  wait_until 10 client_is "$3" || fail "$CASE: client area $LAST_SIZE, expected $3"
  sway_wait_box_for Form1 "${3%x*}" "${3#*x}"
}
# sway's size includes its frame (borders and the title bar), measured on the window as it opened.
resized=$(sway_client_of Form1 600 400) || fail "no frame of sway's around Form1"
step "resized" "resize set 600 400" "$resized"
step "fullscreen" "fullscreen enable" 1024x768
step "back from fullscreen" "fullscreen disable" "$resized"

sway_close Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE, expected 0"
