#!/usr/bin/env bash
# The exact OpenGL and EGL call stream of a run on sway (apitrace): set-up, frames, one view change for one
# resize, release at close, nothing else. Configures that leave the size alone (the same size again, the
# window hidden on another workspace and shown again) add no view change, and frames go on while the
# window is hidden (no frame callbacks come then; the swap must not wait for them).
#   gl_stream_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

client_is() {
  local w h
  read -r _ _ w h <<<"$(sway_window Form1 rect)"
  [ "${w}x$h" = "$1" ]
}

start_program apitrace trace --api egl -o "$WORK/run.trace" "$program"
wait_sway_window Form1
sway_wait_box_for Form1 426 293
# sway's size includes its frame, whose title bar follows its font.
resized=$(sway_client_of Form1 600 400) || fail "no frame of sway's around Form1"
swaymsg '[title="^Form1$"] resize set 600 400' >/dev/null
wait_until 10 client_is "$resized" || fail "the window was not resized to a client area of $resized"
sway_wait_box_for Form1 "${resized%x*}" "${resized#*x}"
swaymsg '[title="^Form1$"] resize set 600 400' >/dev/null
swaymsg 'workspace 2' >/dev/null
sleep 0.3
swaymsg 'workspace 1' >/dev/null
sway_wait_box_for Form1 "${resized%x*}" "${resized#*x}"
sway_close Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE, expected 0"
apitrace dump --verbose --color=never --call-nos=no "$WORK/run.trace" >"$WORK/calls.txt" 2>/dev/null \
  || fail "apitrace could not read the trace"
python3 "$WAYLAND_DIR/check_egl_stream.py" "$WORK/calls.txt" 426x293 "$resized" || fail "the call stream is wrong"
