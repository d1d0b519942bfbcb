#!/usr/bin/env bash
# The main window as the window manager and a person see it: title, identity, client size (scaled by the
# screen's Xft.dpi), a sizeable frame, and a polite close (the window manager's close, Alt+F4) that ends
# the program with exit code 0 within a second and nothing on stderr. The frame is the window manager's, as
# it publishes it (its title bar follows the font the machine matches for the theme's).
#   window_test.sh PROGRAM CLOSE_COUNT_SO TEXT-HEIGHT-TOOL
. "$(dirname "$0")/lib.sh"
program=$1 close_count=$2 text_height=$3

# The program runs with close_count.so preloaded, which counts the close requests it takes from its queue.
# The sanitized build's runtime lets it in when told not to insist on coming first.
export CLOSE_COUNT_FILE=$WORK/close-requests
start_counted() {
  rm -f "$CLOSE_COUNT_FILE"
  LD_PRELOAD=$close_count ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
    start_program "$program"
}
close_requests() { cat "$CLOSE_COUNT_FILE" 2>/dev/null || echo 0; }

check_property() {   # ID PROPERTY EXPECTED-SUBSTRING
  local value
  value=$(xprop -id "$1" "$2")
  case "$value" in *"$3"*) ;; *) fail "$CASE: $2 is '$value', expected it to contain '$3'" ;; esac
}

# run_case NAME CLIENT-SIZE CLOSE-COMMAND
run_case() {
  CASE=$1
  local client=$2 close=$3 id outer
  start_counted
  id=$(wait_window Form1)
  [ "$(client_size "$id")" = "$client" ] || fail "$CASE: client area $(client_size "$id"), expected $client"
  outer=$(framed_size "$id") || exit 1
  [ "${outer%x*}" -gt "${client%x*}" ] && [ "${outer#*x}" -gt "${client#*x}" ] \
    || fail "$CASE: outer size $outer, expected a frame around the client area $client"
  check_property "$id" WM_NAME '"Form1"'
  check_property "$id" _NET_WM_NAME '"Form1"'
  check_property "$id" WM_CLASS '"boxview", "Boxview"'
  check_property "$id" WM_PROTOCOLS WM_DELETE_WINDOW
  check_property "$id" _NET_WM_PID "= $PROGRAM_PID"
  check_property "$id" WM_CLIENT_MACHINE '"'
  for action in RESIZE MAXIMIZE_HORZ MAXIMIZE_VERT MINIMIZE CLOSE; do
    check_property "$id" _NET_WM_ALLOWED_ACTIONS "_NET_WM_ACTION_$action"
  done
  wait_until 10 shows_box_for "$id" "${outer%x*}" "${outer#*x}" || fail "$CASE: no picture: $LAST_BOUNDS"

  eval "$close"
  wait_exit 1
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE after '$close', expected 0"
  [ ! -s "$WORK/stderr" ] || fail "$CASE: the program wrote to stderr"
}

run_case "closed by the window manager" 426x293 'wmctrl -c Form1'

# Alt+F4 once the window has the keyboard focus (which may come a moment after it is made the active
# window). A program still running when it should have ended either never received the close request
# (the key press did not become one) or received it and lost it: the count of close requests it took from
# its queue tells which.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
# Ended, or its window gone and its exit under way (wait_exit judges that): the close arrived.
closed() { program_ended || [ -z "$(xdotool search --name '^Form1$' 2>/dev/null)" ]; }
closed_or_asked() { closed || [ "$(close_requests)" -gt 0 ]; }
close_with_alt_f4() {
  local id=$1 limit focus active press
  xdotool windowactivate --sync "$id"
  wait_until 5 has_focus "$id" || fail "$CASE: the window did not get the keyboard focus"
  # The key goes through the window manager, which under heavy load takes its time to turn it into a
  # close request: a few seconds, before the program's own second. In bare Debian roots, twice in about
  # ten runs, a press with the focus on the window never became one; a person presses again, and so does
  # this test, once, but only when the program has received no close request: a program that received one
  # and runs on has lost it, whatever a second press would do.
  limit=$(exit_limit 5)
  for press in 1 2; do
    xdotool key alt+F4
    wait_until "$limit" closed_or_asked
    closed && return
    if [ "$(close_requests)" -gt 0 ]; then
      wait_until "$limit" closed && return
      fail "$CASE: the program received $(close_requests) close request(s) after Alt+F4 and still runs" \
        "$WAIT_LIMIT s later: it lost the close"
    fi
    [ "$press" = 2 ] || echo "$CASE: no close request reached the program $WAIT_LIMIT s after Alt+F4; pressed again"
  done
  focus=$(xdotool getwindowfocus 2>/dev/null) active=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null)
  fail "$CASE: two Alt+F4 never became a close request to the program" \
    "(keyboard focus $focus, window $id, ${active:-no active window})"
}
run_case "closed with Alt+F4" 426x293 'close_with_alt_f4 "$id"'

# At 144 dpi "Tahoma" is 17 px high, and the client area scales by the text height of the font fontconfig
# then gives over its height at 11 px (Debian's DejaVu Sans: 21 over 14, 639x440; dpi_test.sh covers the
# rule; this checks the frame around the scaled window).
read -r base _ <<<"$("$text_height" Tahoma 11)" && read -r scaled _ <<<"$("$text_height" Tahoma 17)" \
  || fail "no text height for Tahoma"
echo "Xft.dpi: 144" | xrdb -merge
run_case "at 144 dpi" "$(mul_div 426 "$scaled" "$base")x$(mul_div 293 "$scaled" "$base")" 'wmctrl -c Form1'
