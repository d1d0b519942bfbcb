#!/bin/bash
# A person at the screen answering a dialog, as the tests' child process.
#   person.sh TITLE [--wait-for-go] ACTION [ARG]
# Waits until exactly the window titled TITLE is shown and has the keyboard focus, reports how many windows
# had that title ("windows: N"), waits for a line on stdin when asked to, then acts:
#   key NAME    presses and releases a key (xdotool key names: Return, KP_Enter, Escape, space)
#   click       clicks the dialog's OK button (its child window titled OK)
#   wm-close    asks the window manager to close the window (wmctrl -c, as its close button does)
#   ignored     types "x", clicks beside the button, presses on the button and releases beside it, checks
#               that the dialog is still open, then presses Return
# Every wait is bounded; the exit code says which step failed.
set -u
title=$1; shift
wait_for_go=0
if [ "${1:-}" = --wait-for-go ]; then wait_for_go=1; shift; fi
action=$1; arg=${2:-}

# xdotool's search dies on a BadWindow when a window goes away while it walks the tree (the test's own
# windows come and go), so it is asked again rather than trusted to wait by itself.
# Every limit grows with the machine's load (tests/lib/wait.sh).
. "$(dirname "$0")/../lib/wait.sh"
WAIT_POLL=0.05
ids=
shown() { ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null) && [ -n "$ids" ]; }
wait_until 20 shown || { echo "person: no window titled '$title' appeared within $WAIT_LIMIT s" >&2; exit 3; }
echo "windows: $(printf '%s\n' "$ids" | wc -l)"
id=$(printf '%s\n' "$ids" | head -n1)

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]; }
wait_until 10 has_focus \
  || { echo "person: '$title' ($id) never got the keyboard focus" >&2; exit 4; }

if [ "$wait_for_go" = 1 ]; then
  read -r -t "$(scaled 20)" _ || { echo "person: the test never said go" >&2; exit 5; }
fi

ok_button() { xdotool search --name '^OK$' | head -n1; }

case "$action" in
  key) xdotool key "$arg" ;;
  click) xdotool mousemove --window "$(ok_button)" 5 5 click 1 ;;
  wm-close) wmctrl -F -c "$title" ;;
  ignored)
    xdotool key x
    xdotool mousemove --window "$id" 2 2 click 1
    xdotool mousemove --window "$(ok_button)" 5 5 mousedown 1 mousemove --window "$id" 2 2 mouseup 1
    sleep "$(scaled 0.5)"   # time for a wrong answer to close it, longer on a busy machine
    xdotool search --name "^${title}\$" >/dev/null \
      || { echo "person: '$title' closed on a key or click that must not close it" >&2; exit 6; }
    xdotool key Return ;;
  *) echo "person: unknown action $action" >&2; exit 2 ;;
esac || { echo "person: '$action $arg' failed" >&2; exit 7; }
