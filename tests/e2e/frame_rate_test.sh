#!/usr/bin/env bash
# The box is redrawn every 10 ms: about 100 frames a second while the window is left alone. Not more (a
# program that draws as fast as it can, in a busy loop, is caught) and not far fewer (one that draws only
# when asked, or on a slower timer). swapcount.so (bench/swapcount.cpp) counts the frames as the program
# presents them: glXSwapBuffers on X11, eglSwapBuffers on Wayland.
#   frame_rate_test.sh PROGRAM SWAPCOUNT_SO   (inside tests/lib/with-xvfb --wm, or tests/lib/with-wayland sway)
program=$1 shim=$2
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  . "$(dirname "$0")/../wayland/lib.sh"
  close_window() { sway_close Form1; }
else
  . "$(dirname "$0")/lib.sh"
  close_window() { close_politely Form1; }
fi
. "$E2E_DIR/../../bench/swapcount.sh"
record=$WORK/record

# A timer of 10 ms gives at most 100 ticks a second (missed ones are dropped, never caught up); the limit
# leaves room for the edges of the measured interval. A busy loop draws several times as fast, even on a
# loaded machine. The floor is a little over half the rate, lowered as the machine's load stretches every
# limit (tests/lib/wait.sh): a busy machine may delay ticks, not drop most of them.
most=110
least=$(awk -v k="$(time_scale)" 'BEGIN { f = 60 / k; printf "%d", f < 25 ? 25 : f }')

SWAPCOUNT_FILE=$record SWAPCOUNT_T0=$EPOCHREALTIME LD_PRELOAD=$shim start_program "$program"
first_frame_shown() { read_swapcount "$record" && [ "${SWAP[first_frame_us]}" -ge 0 ]; }
wait_until 20 first_frame_shown || fail "no frame presented within $WAIT_LIMIT s"
sleep 1   # past the start-up and the first sizes

frames_now() { read_swapcount "$record" || fail "cannot read the frame count"; }
frames_now
from=${SWAP[frames]} from_us=$(now_us)
sleep 3
frames_now
to=${SWAP[frames]} to_us=$(now_us)
rate=$(awk -v f="$((to - from))" -v t="$((to_us - from_us))" 'BEGIN { printf "%.1f", f * 1e6 / t }')
echo "$((to - from)) frames in $(( (to_us - from_us) / 1000 )) ms: $rate a second (expected $least to $most)" >&2
awk -v r="$rate" -v m="$most" 'BEGIN { exit !(r <= m) }' \
  || fail "$rate frames a second, more than $most: the box is not redrawn on a 10 ms timer"
awk -v r="$rate" -v l="$least" 'BEGIN { exit !(r >= l) }' \
  || fail "$rate frames a second, fewer than $least: the box is not redrawn every 10 ms"

close_window
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the close, expected 0"
