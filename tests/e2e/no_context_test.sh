#!/usr/bin/env bash
# A pixel format is found and set, but no OpenGL context can be made on it. The program does not check for
# the context; the platform layer says once, in the one line of its own on stderr, why there is none (Mesa's
# loader may add lines of its own, "libGL error: ..."), and the program runs on: the window shows only its
# background, and closing it ends the program with exit code 0.
# One table for both window systems:
#   X11 (GLX): indirect rendering asked for (LIBGL_ALWAYS_INDIRECT=1) on an X server that offers none, and
#              no DRI driver to load;
#   Wayland (EGL): Mesa asked for a version no context has (MESA_GL_VERSION_OVERRIDE=0.1).
#   no_context_test.sh PROGRAM   (inside tests/lib/with-xvfb --wm, or tests/lib/with-wayland sway)
program=$1
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  . "$(dirname "$0")/../wayland/lib.sh"
  settings=(MESA_GL_VERSION_OVERRIDE=0.1)
  reason='^boxview: EGL: cannot create an OpenGL context for pixel format [0-9]*: '
  mesas=   # none: every line is the program's
  wait_shown() { wait_sway_window Form1; }
  shows_only_background() { sway_shows_only_background Form1 "$1"; }
  close_window() { sway_close Form1; }
else
  . "$(dirname "$0")/lib.sh"
  mkdir -p "$WORK/no-drivers"
  settings=(LIBGL_ALWAYS_INDIRECT=1 "LIBGL_DRIVERS_PATH=$WORK/no-drivers")
  reason='^boxview: GLX: cannot create an OpenGL context'
  mesas='^libGL \(error\|warning\): '
  wait_shown() { id=$(wait_window Form1); }
  shows_only_background() { shoot "$id" "$1" && [ "$(colours "$1")" = "$BACKGROUND" ]; }
  close_window() { close_politely Form1; }
fi

for setting in "${settings[@]}"; do
  CASE=$setting
  start_program env "$setting" "$program"
  wait_shown
  # Let many ticks pass: the reason is said once, not per tick.
  for look in 1 2 3; do
    wait_until 5 shows_only_background "$WORK/look.png" \
      || fail "$CASE: look $look: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' ')," \
        "expected only $BACKGROUND"
    sleep 0.1
  done
  close_window
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after closing, expected 0"
  said=$(grep -c -- "$reason" "$WORK/stderr")
  if [ -n "$mesas" ]; then own=$(grep -vc -- "$mesas" "$WORK/stderr"); else own=$(wc -l <"$WORK/stderr"); fi
  [ "$said" = 1 ] && [ "$own" = 1 ] \
    || fail "$CASE: the reason was said $said times in $own lines of the program's own, expected once in one line"
  echo "$CASE: $(cat "$WORK/stderr")" >&2
done
