#!/usr/bin/env bash
# Without an EGL driver the pixel format cannot be chosen: the "Error" box says so while the main window
# is still hidden, and one line on stderr says why. Return typed through the compositor's virtual keyboard
# (wtype, which uploads its own keymap) dismisses it; the main window then opens showing only its
# background (240,240,240), at any size, and the compositor's close ends the program with exit code 0.
# Keypad Enter, Escape, space and the compositor's close dismiss the box as well.
#   no_egl_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

mkdir "$WORK/no-drivers"
box_closed() { ! swaymsg -t get_tree | python3 "$WAYLAND_DIR/sway_window.py" Error >/dev/null; }

for dismiss in "wtype -s 500 -k KP_Enter" "wtype -s 500 -k Escape" "wtype -s 500 -k space" "sway_close Error"; do
  CASE="dismissed by $dismiss"
  LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"
  wait_sway_window Error
  $dismiss
  wait_until 5 box_closed || fail "$CASE: the box is still open"
  wait_sway_window Form1
  sway_close Form1
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after closing, expected 0"
done
CASE=

LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"
wait_sway_window Error
! sway_window Form1 >/dev/null || fail "the main window is shown before the error was acknowledged"
# sway may list the box a moment before it draws it.
box_shows_text() { sway_shoot Error "$WORK/box.png" && [ "$(colours "$WORK/box.png" | wc -l)" -gt 3 ]; }
wait_until 5 box_shows_text || fail "the box shows no text: $(colours "$WORK/box.png" | tr '\n' ' ')"

# wtype's keyboard appears with it: the program binds it when the seat announces it, which takes a round
# trip; keys typed before then reach no one, as with any keyboard plugged in a moment before typing.
wtype -s 500 -k Return
wait_sway_window Form1
wait_until 5 box_closed || fail "the box is still open after Return"
read -r _ _ w h <<<"$(sway_window Form1 rect)"
[ "${w}x$h" = 426x293 ] || fail "client area ${w}x$h, expected 426x293"
# Ticks go on and draw nothing: the client area stays the background colour.
wait_until 5 sway_shows_only_background Form1 "$WORK/look.png" \
  || fail "the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
for look in 2 3 4 5; do
  sleep 0.05
  sway_shows_only_background Form1 "$WORK/look.png" \
    || fail "look $look: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
done
swaymsg '[title="^Form1$"] resize set 600 400' >/dev/null
resized() { read -r _ _ w h <<<"$(sway_window Form1 rect)"; [ "${w}x$h" != 426x293 ]; }
wait_until 5 resized || fail "the window was not resized"
wait_until 5 sway_shows_only_background Form1 "$WORK/look.png" \
  || fail "resized: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"

closed_having_said "boxview: EGL: no pixel formats: eglInitialize: EGL_NOT_INITIALIZED (0x3001)"
