#!/usr/bin/env bash
# A short session of boxview under valgrind's memcheck: start, one resize, frames, polite close. Any invalid
# access, use of uninitialised memory or leak outside the suppressed third-party noise (valgrind.supp) fails.
# Runs inside tests/lib/with-xvfb --wm.
#   valgrind.sh BOXVIEW SWAPCOUNT_SO
set -uo pipefail
program=${1:?boxview}
shim=${2:?swapcount.so}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
runner=
trap '[ -n "$runner" ] && kill "$runner" 2>/dev/null; rm -rf "$work"' EXIT

. "$here/../lib/wait.sh"
. "$here/../../bench/swapcount.sh"
WAIT_POLL=0.1
show_log() { grep -v '^==[0-9]*== *$' "$work/valgrind.log" | head -n 200 >&2; }
# A failed wait shows the shim's last record and memcheck's log.
fail_details() {
  echo "last record: $(cat "$work/record" 2>/dev/null)"
  show_log
}

# softpipe rather than llvmpipe: no code generation at run time, which makes memcheck twice as fast here.
(export SWAPCOUNT_FILE=$work/record LD_PRELOAD=$shim GALLIUM_DRIVER=softpipe
 exec valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
   --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --num-callers=40 \
   --suppressions="$here/valgrind.supp" --log-file="$work/valgrind.log" "$program") 2>"$work/stderr" &
runner=$!
wait_for 240 "the first frame" eval 'read_swapcount "$work/record" && [ "${SWAP[first_frame_us]}" -ge 0 ]'
window=$(xdotool search --name '^Form1$' | head -n1)
xdotool windowsize "$window" 500 400
client_size() { xwininfo -id "$window" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w, h }'; }
wait_for 60 "the client size 500x400" eval '[ "$(client_size)" = "500 400" ]'
read -r l r t b <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)"
expected="0,0,$((500 + ${l:-0} + ${r:-0})),$((400 + ${t:-0} + ${b:-0}))"
wait_for 120 "the viewport $expected (the outer size) after the resize" \
  eval 'read_swapcount "$work/record" && [ "${SWAP[viewport]}" = "$expected" ]'
frames=${SWAP[frames]}
wait_for 120 "20 more frames" eval 'read_swapcount "$work/record" && [ "${SWAP[frames]}" -ge $((frames + 20)) ]'
wmctrl -i -c "$window"
wait_for 240 "boxview to exit after a polite close" eval '! kill -0 "$runner" 2>/dev/null'
status=0
wait "$runner" || status=$?
runner=
if [ "$status" != 0 ]; then
  cat "$work/stderr" >&2
  fail "boxview under memcheck exited with $status (99: memcheck found errors)"
fi
