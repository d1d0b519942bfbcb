#!/usr/bin/env bash
# A pixel format is found and set, but Mesa makes no OpenGL context on it (MESA_GL_VERSION_OVERRIDE=0.1
# asks for a version no context has). The platform layer says once on stderr why there is none, and the
# program runs on: the window shows only its background, and the compositor's close ends the program with
# exit code 0.
#   no_context_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

MESA_GL_VERSION_OVERRIDE=0.1 start_program "$program"
wait_sway_window Form1
# Let many ticks pass: the reason is said once, not per tick.
for look in 1 2 3; do
  wait_until 5 sway_shows_only_background Form1 "$WORK/look.png" \
    || fail "look $look: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
  sleep 0.1
done
sway_close Form1
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the compositor's close, expected 0"
said=$(grep -c '^boxview: EGL: cannot create an OpenGL context for pixel format [0-9]*: ' "$WORK/stderr")
[ "$said" = 1 ] && [ "$(wc -l <"$WORK/stderr")" = 1 ] \
  || fail "the reason was said $said times in $(wc -l <"$WORK/stderr") lines, expected once in one line"
