#!/usr/bin/env bash
# The exact OpenGL call stream of a run (apitrace): set-up, frames, one resize, close; no other call (no
# glGetError, glFlush, glFinish...), the context released and deleted exactly once. Then, with a probe
# preloaded, that the first frame is drawn only after the window was shown, so never inside FormCreate.
#   gl_stream_test.sh PROGRAM CALL_ORDER_PROBE
. "$(dirname "$0")/lib.sh"
program=$1 probe=$2

start_program apitrace trace --api gl -o "$WORK/run.trace" "$program"
id=$(wait_window Form1)
opened=$(framed_size "$id") || exit 1
wait_box_for "$id" "${opened%x*}" "${opened#*x}"
resized=$(outer_for "$id" 500 350)
xdotool windowsize "$id" 500 350
wait_box_for "$id" "${resized%x*}" "${resized#*x}"
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE, expected 0"
apitrace dump --verbose --color=never --call-nos=no "$WORK/run.trace" >"$WORK/calls.txt" 2>/dev/null \
  || fail "apitrace could not read the trace"
python3 "$E2E_DIR/check_gl_stream.py" "$WORK/calls.txt" "$opened" "$resized" || fail "the call stream is wrong"

export CALL_ORDER_LOG=$WORK/order.txt
LD_PRELOAD=$probe start_program "$program"
unset CALL_ORDER_LOG
id=$(wait_window Form1)
wait_outer_box_for "$id"
close_politely Form1
wait_exit 1
# The viewports set up before the show are FormCreate's, not frames; a child window GL draws to is mapped
# with FormCreate's pixel format, and is shown only when the form's window is.
sed -i -e '/^glViewport /d' -e "/^XMapWindow /{/^XMapWindow $id\$/!d}" "$WORK/order.txt"
first=$(grep -v XMapWindow "$WORK/order.txt" | head -n1)
order=$(uniq -c "$WORK/order.txt" | head -n3 | tr -s ' \n' ' ')
[ "$(head -n1 "$WORK/order.txt")" = "XMapWindow $id" ] && [ "$(grep -c XMapWindow "$WORK/order.txt")" = 1 ] \
  && [ "$first" = glClear ] || fail "the window must be shown once before the first frame; calls: $order"
