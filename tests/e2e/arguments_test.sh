#!/usr/bin/env bash
# boxview takes no arguments, and says so as a Linux program does: --help and --version print one short
# text on stdout and exit 0, any other argument is named in one line on stderr with exit code 2. None of
# them may open a window: each run has a live X server with a window manager at hand, and must end at once.
#   arguments_test.sh BOXVIEW VERSION
set -u
exe=$1 version=$2
. "$(dirname "$0")/../lib/wait.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check ARGUMENTS CODE STDOUT_PATTERN STDERR_PATTERN: one run, on the display and without any.
check() {
  local arguments=$1 code=$2 out=$3 err=$4 display status run
  for display in "$DISPLAY" ""; do
    # shellcheck disable=SC2086 # the arguments are words
    DISPLAY=$display WAYLAND_DISPLAY= timeout 20 "$exe" $arguments >"$work/out" 2>"$work/err"
    status=$?
    run="boxview $arguments (DISPLAY='$display')"
    [ "$status" != 124 ] || fail "$run was still running after 20 s: it opened its window"
    [ "$status" = "$code" ] || fail "$run exited with $status, not $code; stderr: $(cat "$work/err")"
    # Each output as one line, its line ends as |, against the whole pattern.
    [[ "$(tr '\n' '|' <"$work/out")" =~ ^($out)$ ]] \
      || fail "$run printed on stdout: '$(cat "$work/out")', which does not match '$out'"
    [[ "$(tr '\n' '|' <"$work/err")" =~ ^($err)$ ]] \
      || fail "$run printed on stderr: '$(cat "$work/err")', which does not match '$err'"
  done
}

check --help 0 'Usage: boxview\|[^|]*takes no arguments[^|]*\|.*--version[^|]*\|.*' ''
check --version 0 "boxview ${version//./\\.}\|" ''
check '--help --version' 0 'Usage: boxview\|.*' ''
check --geometry 2 '' "boxview: arguments: unknown argument '--geometry'; boxview takes none \(see boxview --help\)\|"
check 'Form2' 2 '' "boxview: arguments: unknown argument 'Form2'.*\|"
check '--version -x' 2 '' "boxview: arguments: unknown argument '-x'.*\|"
# Nothing of the runs above is left on the display.
if xdotool search --name '^Form1$' >/dev/null 2>&1; then fail "a window Form1 exists after the runs"; fi
echo "PASS: --help, --version and unknown arguments answered without a window"
