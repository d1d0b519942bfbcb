#!/usr/bin/env bash
# On weston, which draws no frames, the "Error" box draws its own title bar: the caption whole and a close
# button, and no other button (a message box can be neither minimised nor maximised). The title bar is the
# white band on the screen (the box opens before the main window shows); in it the dark ink falls into two
# groups: the caption, as wide as "Error" set in the box's font (fontconfig's "Sans", DejaVu Sans on a bare
# Debian, at 9 points), and the close button's cross at the right end.
#   weston_message_box_test.sh PROGRAM   (inside tests/lib/with-wayland weston)
. "$(dirname "$0")/lib.sh"
program=$1

mkdir "$WORK/no-drivers"
LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"

title_bar() {
  weston_shoot "$WORK/screen.png" || return 1
  read -r w h x y <<<"$(convert "$WORK/screen.png" -fill black +opaque white -trim \
    -format '%w %h %X %Y' info: 2>/dev/null)"
  LAST_SEEN="white area ${w}x$h"
  [ "$h" = 24 ] && [ "$w" -gt 40 ] && BAR="$w $h ${x#+} ${y#+}"
}
LAST_SEEN="no screenshot"
wait_until 20 title_bar || fail "no title bar of the box's own on the screen: $LAST_SEEN"
read -r w h x y <<<"$BAR"
# The columns that hold dark ink, as runs; runs closer than 4 columns are one group (letters of a word).
groups=$(convert "$WORK/screen.png" -crop "${w}x$h+$x+$y" +repage -colorspace gray -threshold 50% -negate \
  -filter box -resize "${w}x1!" -depth 8 txt:- 2>/dev/null | awk -F'[,:]' 'NR > 1 {
    ink = ($0 !~ /#000000/); col = $1
    if (ink) { if (start < 0 || col - last > 4) { if (start >= 0) print start, last; start = col }; last = col }
  } BEGIN { start = -1 } END { if (start >= 0) print start, last }')
[ "$(echo "$groups" | wc -l)" = 2 ] || fail "the title bar holds $(echo "$groups" | wc -l) groups of ink ($(echo "$groups" | tr '\n' ';')), expected the caption and the close button"
read -r caption_start caption_end <<<"$(echo "$groups" | head -n1)"
read -r close_start _ <<<"$(echo "$groups" | tail -n1)"
[ "$close_start" -ge $(( w - 32 )) ] || fail "the second group of ink starts at column $close_start of $w: not the close button at the right end"
font=$(fc-match -f '%{file}' Sans) && [ -f "$font" ] || fail "fontconfig matches no font for Sans"
expected=$(convert -density 96 -font "$font" -pointsize 9 label:Error -trim -format '%w' info: 2>/dev/null)
caption=$(( caption_end - caption_start + 1 ))
[ $(( caption - expected )) -le 2 ] && [ $(( expected - caption )) -le 2 ] \
  || fail "the caption's ink is $caption columns wide, \"Error\" in the box's font $expected"
