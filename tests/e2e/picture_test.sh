#!/usr/bin/env bash
# The picture in the client area matches the golden image (a lit box on black; the three visible faces are
# 91,106,136 on top, 76,89,114 in front and 68,79,102 on the left). Another window covers part of it while
# the program is paused: once uncovered, the X server fills that part with the window's background
# (240,240,240), and when the program goes on its ticks bring the picture back.
#   picture_test.sh PROGRAM COVER_WINDOW
. "$(dirname "$0")/lib.sh"
program=$1 cover=$2
golden=$E2E_DIR/golden/form1-426x293.png

shows_golden() { shoot "$id" "$WORK/shot.png" && matches_golden "$WORK/shot.png" "$golden"; }

start_program "$program"
id=$(wait_window Form1)
LAST_DIFF="no picture taken"
wait_until 10 shows_golden || fail "the picture does not match $golden: $LAST_DIFF (see $WORK/shot.png)"

kill -STOP "$PROGRAM_PID"
read -r x y <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')"
"$cover" $(( x + 100 )) $(( y + 60 )) 250 150 >"$WORK/cover.out" &
cover_pid=$!
wait_until 10 grep -q covered "$WORK/cover.out" || fail "the covering window did not appear"
import -window root -crop "250x150+$(( x + 100 ))+$(( y + 60 ))" "png:$WORK/covered.png"
[ "$(colours "$WORK/covered.png")" = "255,255,255" ] || fail "the covering window is not on top"
kill "$cover_pid"
wait "$cover_pid" 2>/dev/null
uncovered_is_background() {
  shoot "$id" "$WORK/uncovered.png" && convert "$WORK/uncovered.png" -crop 250x150+100+60 "$WORK/part.png" \
    && [ "$(colours "$WORK/part.png")" = "$BACKGROUND" ]
}
wait_until 5 uncovered_is_background \
  || fail "the uncovered part shows $(colours "$WORK/part.png" | head -n3 | tr '\n' ' '), expected only $BACKGROUND"
kill -CONT "$PROGRAM_PID"
wait_until 5 shows_golden || fail "the picture did not come back after being uncovered: $LAST_DIFF"

close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE, expected 0"
