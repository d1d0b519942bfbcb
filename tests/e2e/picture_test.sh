#!/usr/bin/env bash
# The picture in the client area shows a lit box on black whose three visible faces have their colours
# (91,106,136 on top, 76,89,114 in front and 68,79,102 on the left, each probed at the face's centre), and
# it matches the golden image. Another window covers part of it while the program is paused: once
# uncovered, the X server fills that part with the window's background (240,240,240), and when the program
# goes on its ticks bring the picture back.
#   picture_test.sh PROGRAM COVER_WINDOW
. "$(dirname "$0")/lib.sh"
program=$1 cover=$2
golden=$E2E_DIR/golden/form1-426x293.png

# Each face's colour, probed at the face's centre. Tolerance: 2 of 255 per channel. llvmpipe gives the same
# values on every run; a box colour, light or pose changed by a few percent moves a face by 3 or more.
declare -A FACE_COLOUR=([top]=91,106,136 [front]=76,89,114 [left]=68,79,102)
TOLERANCE=2
faces_have_their_colours() {
  local file=$1 size name x y seen=0 got
  size=$(client_size "$id")
  LAST_PROBES= LAST_DIFF="not compared"
  while read -r name x y; do
    [ -n "${FACE_COLOUR[$name]:-}" ] || { LAST_PROBES="the $name face is turned towards the viewer"; return 1; }
    got=$(pixel "$file" "$x" "$y")
    LAST_PROBES+="$name face at ($x, $y): expected ${FACE_COLOUR[$name]} +-$TOLERANCE, observed $got; "
    within "$got" "${FACE_COLOUR[$name]}" "$TOLERANCE" || return 1
    seen=$((seen + 1))
  done < <(python3 "$E2E_DIR/box_geometry.py" --faces "${size%x*}" "${size#*x}" $(outer_size "$id" | tr x ' '))
  [ "$seen" = "${#FACE_COLOUR[@]}" ] || { LAST_PROBES+="only $seen faces seen"; return 1; }
}
# within R,G,B R,G,B TOLERANCE
within() {
  awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN {
    split(a, p, ","); split(b, q, ",")
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d > t || d < -t) exit 1 }
  }'
}

shows_golden() {
  shoot "$id" "$WORK/shot.png" && faces_have_their_colours "$WORK/shot.png" \
    && matches_golden "$WORK/shot.png" "$golden"
}

start_program "$program"
id=$(wait_window Form1)
LAST_DIFF="not compared" LAST_PROBES="no picture taken; "
wait_until 10 shows_golden || fail "the picture is wrong: ${LAST_PROBES}golden image $golden: $LAST_DIFF"

kill -STOP "$PROGRAM_PID"
read -r x y <<<"$(client_position "$id")"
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
wait_until 5 shows_golden || fail "the picture did not come back after being uncovered: ${LAST_PROBES}golden image: $LAST_DIFF"

close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE, expected 0"
