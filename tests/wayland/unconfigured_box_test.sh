#!/usr/bin/env bash
# A message box the compositor does not configure (its configure kept from the program by a preloaded
# injector) is not shown: after the bounded wait one line says so and MessageBoxA returns 0, as when the
# box cannot be shown on X11. The program goes on as after OK: the main window opens showing only its
# background, and the compositor's close ends the program with exit code 0.
#   unconfigured_box_test.sh PROGRAM UNHEARD_CONFIGURE   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1 unheard=$2

mkdir "$WORK/no-drivers"
LIBGL_DRIVERS_PATH=$WORK/no-drivers LD_PRELOAD=$unheard start_program "$program"
wait_sway_window Form1
wait_until 5 sway_shows_only_background Form1 "$WORK/look.png" \
  || fail "the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
closed_having_said "boxview: EGL: no pixel formats: eglInitialize: EGL_NOT_INITIALIZED (0x3001)
boxview: Wayland: the compositor did not configure the window \"Error\""
