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

now_us() { local t=${EPOCHREALTIME/[.,]/}; echo "$t"; }
rec=()
read_record() { read -ra rec <<<"$(head -c 159 "$work/record" 2>/dev/null)" || true; [ "${#rec[@]}" -ge 13 ]; }
wait_for() {
  local seconds=$1 what=$2; shift 2
  local give_up=$(( $(now_us) + seconds * 1000000 ))
  until "$@"; do
    [ "$(now_us)" -lt "$give_up" ] || { echo "FAIL: timed out after ${seconds}s waiting for $what" >&2; return 1; }
    sleep 0.1
  done
}
show_log() { grep -v '^==[0-9]*== *$' "$work/valgrind.log" | head -n 200 >&2; }

# softpipe rather than llvmpipe: no code generation at run time, which makes memcheck twice as fast here.
(export SWAPCOUNT_FILE=$work/record LD_PRELOAD=$shim GALLIUM_DRIVER=softpipe
 exec valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
   --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --num-callers=40 \
   --suppressions="$here/valgrind.supp" --log-file="$work/valgrind.log" "$program") 2>"$work/stderr" &
runner=$!
wait_for 240 "the first frame" eval 'read_record && [ "${rec[2]}" -ge 0 ]' || { show_log; exit 1; }
window=$(xdotool search --name '^Form1$' | head -n1)
xdotool windowsize "$window" 500 400
client_size() { xwininfo -id "$window" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w, h }'; }
wait_for 60 "the client size 500x400" eval '[ "$(client_size)" = "500 400" ]' || exit 1
read -r l r t b <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)"
expected="0 0 $((500 + ${l:-0} + ${r:-0})) $((400 + ${t:-0} + ${b:-0}))"
wait_for 120 "the viewport $expected (the outer size) after the resize" \
  eval 'read_record && [ "${rec[*]:3:4}" = "$expected" ]' || { echo "observed viewport: ${rec[*]:3:4}" >&2; exit 1; }
frames=${rec[1]}
wait_for 120 "20 more frames" eval 'read_record && [ "${rec[1]}" -ge $((frames + 20)) ]' || exit 1
wmctrl -i -c "$window"
wait_for 240 "boxview to exit after a polite close" eval '! kill -0 "$runner" 2>/dev/null' || exit 1
status=0
wait "$runner" || status=$?
runner=
if [ "$status" != 0 ]; then
  echo "FAIL: boxview under memcheck exited with $status (99: memcheck found errors)" >&2
  show_log
  cat "$work/stderr" >&2
  exit 1
fi
