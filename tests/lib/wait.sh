# shellcheck shell=bash
# Shared by the shell tests: bounded waits, and failing with one clear line.
# Every time limit of the tests is written as it would be on an idle machine and stretched here, in one
# place, by time_scale: WAIT_SCALE (1 unless set: by whoever runs the tests on a slow machine, or by a test
# on a slow path such as an emulator) times the load, the one-minute load average per core when above 1.
# A program that is slow because the machine is busy still passes; one that never answers still fails.
#   time_scale         prints the factor now in force.
#   scaled SECONDS     prints SECONDS stretched by it: for a sleep that gives something time to happen.
#   fail MESSAGE...    prints "FAIL: MESSAGE" on stderr, then what the test's own fail_details prints (if
#                      it defines one), and exits 1.
#   wait_until SECONDS COMMAND...
#                      runs COMMAND until it succeeds, every WAIT_POLL seconds (0.02 unless the test sets
#                      it); returns 1 once SECONDS (fractions allowed), scaled, have passed without
#                      success. WAIT_LIMIT then holds the scaled limit, for the failure to name.
#   wait_for SECONDS WHAT COMMAND...
#                      wait_until, and on timeout fail "timed out after SECONDS s waiting for WHAT".
#   output_is TEXT COMMAND...
#                      whether COMMAND prints exactly TEXT; for waits on a changing output, which
#                      `wait_until 5 test "$(COMMAND)" = TEXT` would read only once.

fail() {
  echo "FAIL: $*" >&2
  if declare -F fail_details >/dev/null; then fail_details >&2; fi
  exit 1
}

# Microseconds on the wall clock, without starting a process.
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

time_scale() {
  local load _
  read -r load _ </proc/loadavg 2>/dev/null || load=0
  awk -v k="${WAIT_SCALE:-1}" -v l="$load" -v c="$(nproc 2>/dev/null || echo 1)" \
    'BEGIN { f = l / c; if (f < 1) f = 1; printf "%.2f\n", k * f }'
}
scaled() { awk -v s="$1" -v k="$(time_scale)" 'BEGIN { printf "%.2f\n", s * k }'; }

wait_until() {
  local limit_us end
  WAIT_LIMIT=$(scaled "$1")
  limit_us=$(awk -v s="$WAIT_LIMIT" 'BEGIN { printf "%d", s * 1000000 }')
  shift
  end=$(( $(now_us) + limit_us ))
  until "$@"; do
    [ "$(now_us)" -lt "$end" ] || return 1
    sleep "${WAIT_POLL:-0.02}"
  done
}

wait_for() {
  local seconds=$1 what=$2
  shift 2
  wait_until "$seconds" "$@" || { fail "timed out after $WAIT_LIMIT s waiting for $what"; return 1; }
}

output_is() { [ "$("${@:2}")" = "$1" ]; }
