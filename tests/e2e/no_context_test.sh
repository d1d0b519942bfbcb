#!/usr/bin/env bash
# A pixel format is found and set, but no OpenGL context can be made on it: indirect rendering asked for
# (LIBGL_ALWAYS_INDIRECT=1) on an X server that offers none, or no DRI driver to load. The program does not
# check for the context; the platform layer says once on stderr why there is none, and the program runs on:
# the window shows only its background, and closing it ends the program with exit code 0.
#   no_context_test.sh PROGRAM
. "$(dirname "$0")/lib.sh"
program=$1

mkdir -p "$WORK/no-drivers"
for setting in LIBGL_ALWAYS_INDIRECT=1 "LIBGL_DRIVERS_PATH=$WORK/no-drivers"; do
  CASE=$setting
  env "$setting" "$program" 2>"$WORK/stderr" &
  PROGRAM_PID=$! PROGRAM_NAME=$program
  id=$(wait_window Form1)
  # Let many ticks pass: the reason is said once, not per tick.
  for look in 1 2 3; do
    wait_until 5 shoot "$id" "$WORK/look.png" || fail "$CASE: cannot take a picture of the window"
    [ "$(colours "$WORK/look.png")" = "$BACKGROUND" ] \
      || fail "$CASE: the client area shows $(colours "$WORK/look.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
    sleep 0.1
  done
  close_politely Form1
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after closing, expected 0"
  said=$(grep -c '^boxview: GLX: cannot create an OpenGL context' "$WORK/stderr")
  [ "$said" = 1 ] || fail "$CASE: the reason was said $said times, expected once"
  echo "$CASE: $(grep '^boxview:' "$WORK/stderr")" >&2
done
