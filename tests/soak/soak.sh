#!/usr/bin/env bash
# Abuses one boxview (built with AddressSanitizer + UndefinedBehaviorSanitizer, leak checking on) the way a
# person at the desktop could: resize storms in bursts, minimise and restore, another window covering and
# uncovering it, maximise and restore; then a polite close, and finally a second instance whose X server is
# killed under it. Runs inside tests/lib/with-xvfb --wm.
#   soak.sh --short|--long BOXVIEW_ASAN SWAPCOUNT_SO
# --short (the test, about 20 s) asserts only gross growth of memory and descriptors and a lenient frame
# rate; --long (10 minutes, from bench/run-bench --soak-long) prints the samples and the steady frame rate.
set -uo pipefail
mode=${1:?--short or --long}
program=${2:?boxview_asan}
shim=${3:?swapcount.so}
here=$(cd "$(dirname "$0")" && pwd)

case "$mode" in
  --short) rounds=3 burst=12 minimises=1 covers=1 duration=0 sample_every=0 rest=2 ;;
  # 50 rounds: 1000 resizes, 100 minimise/restore and 100 cover/uncover cycles, 50 maximise/restore.
  --long) rounds=50 burst=20 minimises=2 covers=2 duration=600 sample_every=20 rest=10 ;;
  *) echo "soak.sh: unknown mode $mode" >&2; exit 2 ;;
esac

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A small quarantine (the default holds 256 MiB of freed blocks) keeps RSS a measure of what is really held.
export ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:disable_coredump=1:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks of third-party libraries only, each with its reason, in the shared suppressions file.
[ -f "$here/../lsan.supp" ] && export LSAN_OPTIONS=suppressions=$here/../lsan.supp:print_suppressions=0

. "$here/../lib/wait.sh"
. "$here/../../bench/swapcount.sh"
# Here a failed check is counted and the run goes on, so that one report says everything that went wrong.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() { echo "FAIL: $*" >&2; exit 1; }

frames() { read_swapcount "$work/record" && echo "${SWAP[frames]}" || echo 0; }

start_program() {
  rm -f "$work/record"
  (export SWAPCOUNT_FILE=$work/record LD_PRELOAD=$shim SWAPCOUNT_T0=$EPOCHREALTIME; exec "$program") \
    2>"$work/stderr.$1" &
  runner=$!
  pids+=("$runner")
  wait_for 60 "the first frame on a viewable window" first_frame_shown ||
    die "boxview showed no frame; its stderr: $(cat "$work/stderr.$1")"
  window=$(xdotool search --name '^Form1$' | head -n1)
  [ -n "$window" ] || die "no window titled Form1"
}
first_frame_shown() { read_swapcount "$work/record" && [ "${SWAP[first_frame_us]}" -ge 0 ]; }

# Outer size as the X server and the window manager see it: client size plus _NET_FRAME_EXTENTS.
client_size() { xwininfo -id "$window" | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print w, h }'; }
outer_size() {
  local w h l r t b
  read -r w h <<<"$(client_size)"
  read -r l r t b <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)"
  echo $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}
viewport_matches_outer() {
  read_swapcount "$work/record" || return 1
  local ow oh
  read -r ow oh <<<"$(outer_size)"
  observed=${SWAP[viewport]} expected="0,0,$ow,$oh"
  [ "$observed" = "$expected" ]
}
# The viewport equals the outer size, and still does a moment later (no late resize of its own).
viewport_settled() {
  viewport_matches_outer && sleep 0.05 && viewport_matches_outer
}
check_viewport() {
  wait_for 15 "the viewport to follow the outer size after $1" viewport_settled ||
    echo "  after $1: viewport (x,y,width,height) expected $expected, observed $observed" >&2
}
frames_advance() {
  local from; from=$(frames)
  wait_for 15 "frames after $1 (at $from)" eval '[ "$(frames)" -ge $((from + 10)) ]'
}
map_state() { xwininfo -id "$window" | sed -n 's/.*Map State: *//p'; }
is_viewable() { [ "$(map_state)" = IsViewable ]; }
is_unmapped() { [ "$(map_state)" = IsUnMapped ]; }

rss_kib() { awk '/^VmRSS:/ { print $2 }' /proc/"$1"/status; }
fd_count() { ls /proc/"$1"/fd | wc -l; }

resize_burst() {
  local round=$1 args=() i w h
  for i in $(seq 1 "$burst"); do
    w=$(( 200 + (round * 37 + i * 53) % 700 )) h=$(( 150 + (round * 29 + i * 41) % 500 ))
    args+=(windowsize "$window" "$w" "$h")
  done
  xdotool "${args[@]}"
  wait_for 15 "the client size ${w}x${h} after burst $round" eval '[ "$(client_size)" = "$w $h" ]'
  check_viewport "resize burst $round (last size ${w}x${h})"
}

minimise_restore() {
  read_swapcount "$work/record" || { fail "no complete swap record before minimising"; return; }
  local calls=${SWAP[viewport_calls]}
  xdotool windowminimize "$window"
  wait_for 15 "the window to be minimised" is_unmapped
  wmctrl -i -a "$window"
  wait_for 15 "the window to be restored" is_viewable
  frames_advance "restore from minimised"
  read_swapcount "$work/record" || { fail "no complete swap record after the restore"; return; }
  [ "${SWAP[viewport_calls]}" = "$calls" ] ||
    fail "minimise/restore changed the viewport: glViewport calls $calls -> ${SWAP[viewport_calls]}"
}

cover_uncover() {
  xdotool windowmap "$cover"
  wait_for 15 "the covering window to show" eval '[ "$(xwininfo -id "$cover" | sed -n "s/.*Map State: *//p")" = IsViewable ]'
  frames_advance "being covered"
  xdotool windowunmap "$cover"
  wait_for 15 "the covering window to go" eval '[ "$(xwininfo -id "$cover" | sed -n "s/.*Map State: *//p")" = IsUnMapped ]'
  frames_advance "being uncovered"
}

maximise_restore() {
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
  check_viewport "maximise"
  local screen; screen=$(xwininfo -root | awk '/ Width:/ { w = $2 } / Height:/ { h = $2 } END { print "0,0," w "," h }')
  [ "$observed" = "$screen" ] || fail "maximised viewport $observed, expected the screen, $screen"
  wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
  check_viewport "restore from maximised"
}

sample() {
  local t=$(( ($(now_us) - started) / 1000000 ))
  printf '  t=%4ds  frames=%7d  rss=%7d KiB  fds=%3d\n' "$t" "$(frames)" "$(rss_kib "$pid")" "$(fd_count "$pid")"
}

# --- the storm ---
start_program soak
pid=${SWAP[pid]}
xmessage -geometry 700x500+0+0 -name soak-cover "covering boxview" &
cover_pid=$!
pids+=("$cover_pid")
wait_for 15 "the covering window" eval 'cover=$(xdotool search --classname soak-cover | head -n1); [ -n "$cover" ]'
xdotool windowunmap "$cover"
sleep 1   # let the sanitizer runtime and the driver settle before the first sample
started=$(now_us) start_frames=$(frames) start_rss=$(rss_kib "$pid") start_fds=$(fd_count "$pid")
[ "$mode" = --long ] && { echo "samples (frames, RSS and open descriptors of boxview):"; sample; }
last_sample=$started
for round in $(seq 1 "$rounds"); do
  resize_burst "$round"
  for _ in $(seq 1 "$minimises"); do minimise_restore; done
  for _ in $(seq 1 "$covers"); do cover_uncover; done
  maximise_restore
  [ "$failures" = 0 ] || break
  if [ "$sample_every" -gt 0 ] && [ $(( $(now_us) - last_sample )) -ge $((sample_every * 1000000)) ]; then
    sample; last_sample=$(now_us)
  fi
done
[ "$mode" = --long ] && echo "  storm over at t=$(( ($(now_us) - started) / 1000000 ))s; untouched from here on"
# The long run goes on untouched until its time is up, so a slow leak has time to show.
while [ "$failures" = 0 ] && [ $(( $(now_us) - started )) -lt $((duration * 1000000)) ]; do
  sleep 1
  if [ $(( $(now_us) - last_sample )) -ge $((sample_every * 1000000)) ]; then sample; last_sample=$(now_us); fi
done
steady_from=$(frames) steady_t=$(now_us)
sleep "$rest"
steady_fps=$(awk -v f="$(( $(frames) - steady_from ))" -v t="$(( $(now_us) - steady_t ))" 'BEGIN { printf "%.1f", f * 1e6 / t }')
elapsed_us=$(( $(now_us) - started ))
end_frames=$(frames) end_rss=$(rss_kib "$pid") end_fds=$(fd_count "$pid")
overall_fps=$(awk -v f="$((end_frames - start_frames))" -v t="$elapsed_us" 'BEGIN { printf "%.1f", f * 1e6 / t }')
if ! read_swapcount "$work/record"; then
  fail "no complete swap record at the end"
elif [ "${SWAP[x_errors]}" != 0 ]; then
  fail "boxview received ${SWAP[x_errors]} X errors (first: code ${SWAP[first_error_code]}, request ${SWAP[first_error_request]})"
fi

summary="$((rounds * burst)) resizes, $((rounds * minimises)) minimise/restore, $((rounds * covers)) cover/uncover,"
summary+=" $rounds maximise/restore in $((elapsed_us / 1000000)) s: frames/s overall $overall_fps, steady $steady_fps;"
summary+=" RSS $start_rss -> $end_rss KiB; fds $start_fds -> $end_fds"
[ "$mode" = --long ] && echo "$summary"
# Gross limits only: the sanitizer's quarantine lets RSS wander, and a loaded machine slows the frames.
awk -v f="$overall_fps" 'BEGIN { exit !(f >= 15) }' || fail "frames/s over the storm $overall_fps, expected >= 15 ($summary)"
awk -v f="$steady_fps" 'BEGIN { exit !(f >= 30) }' || fail "frames/s at rest $steady_fps, expected >= 30 ($summary)"
[ $((end_fds - start_fds)) -le 4 ] || fail "open descriptors grew: $summary"
[ $((end_rss - start_rss)) -le $((128 * 1024)) ] || fail "RSS grew by more than 128 MiB: $summary"

# --- polite close ---
wmctrl -i -c "$window"
status=0
wait_for 60 "boxview to exit after a polite close" eval '! kill -0 "$runner" 2>/dev/null' || kill -KILL "$runner"
wait "$runner" || status=$?
[ "$status" = 0 ] || fail "polite close: exit code $status, expected 0"
if [ -s "$work/stderr.soak" ]; then fail "boxview wrote to stderr (sanitizer report or X error):"; cat "$work/stderr.soak" >&2; fi

# --- the X server killed under a running boxview ---
kill "$cover_pid" 2>/dev/null   # the covering window's client, which would complain too
start_program killed
kill -KILL "$XVFB_PID"
killed_at=$(now_us)
wait_for 5 "boxview to exit after losing the X server" eval '! kill -0 "$runner" 2>/dev/null' || kill -KILL "$runner"
exited_ms=$(( ($(now_us) - killed_at) / 1000 ))
status=0
wait "$runner" || status=$?
lines=$(wc -l <"$work/stderr.killed")
[ "$status" = 1 ] || fail "X server killed: exit code $status, expected 1 (no signal, no core dump)"
# Within the wait above (5 s on an idle machine, stretched by the load as every limit of the tests is): it
# ends in milliseconds when idle, but under load the sanitizers' exit, which scans the process's memory
# for leaks, was seen to take 2 s.
exit_limit_ms=$(awk -v s="$(scaled 5)" 'BEGIN { printf "%d", s * 1000 }')
[ "$exited_ms" -le "$exit_limit_ms" ] ||
  fail "X server killed: exited after $exited_ms ms, expected within $exit_limit_ms ms"
[ "$lines" = 1 ] && grep -qi 'X server' "$work/stderr.killed" ||
  { fail "X server killed: expected one line on stderr that names the X server; got $lines line(s):"; cat "$work/stderr.killed" >&2; }
[ "$mode" = --long ] && echo "X server killed: exit code $status after $exited_ms ms: $(head -n1 "$work/stderr.killed")"

[ "$failures" = 0 ] || { echo "soak: $failures failure(s); $summary" >&2; exit 1; }
