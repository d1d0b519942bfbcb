# shellcheck shell=bash
# Shared by the shell tests: bounded waits, and failing with one clear line.
#   fail MESSAGE...    prints "FAIL: MESSAGE" on stderr, then what the test's own fail_details prints (if
#                      it defines one), and exits 1.
#   wait_until SECONDS COMMAND...
#                      runs COMMAND until it succeeds, every WAIT_POLL seconds (0.02 unless the test sets
#                      it); returns 1 once SECONDS (fractions allowed) have passed without success.
#                      A test on a slow path (an emulator) sets WAIT_SCALE to stretch every limit.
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

wait_until() {
  local limit_us end
  limit_us=$(awk -v s="$1" -v k="${WAIT_SCALE:-1}" 'BEGIN { printf "%d", s * k * 1000000 }')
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
  wait_until "$seconds" "$@" || { fail "timed out after $seconds s waiting for $what"; return 1; }
}

output_is() { [ "$("${@:2}")" = "$1" ]; }
