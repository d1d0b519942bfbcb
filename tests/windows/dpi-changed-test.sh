#!/bin/bash
# A WM_DPICHANGED, which the system sends when the window moves to a monitor of another resolution, gives
# the form the client size the resolution rule gives at the new resolution (rule_size), with the window's
# top-left corner where the suggested rectangle has it: the rectangle's own size (the old size scaled by
# the ratio of resolutions, as the system suggests it) is not the rule's. The view follows the new outer
# size. Back at 96 dpi the form is 426x293 again.
. "$(dirname "$0")/wine-env.sh"

trace_app
id=$(window_for 120 Form1)
wait_until 60 has_frame "$id" || fail "no frame drawn within $((60 * PATIENCE)) s"
expected=434x320 current=96
for step in "144 60 50" "96 30 20"; do
  read -r dpi x y <<<"$step"
  CASE="WM_DPICHANGED to $dpi dpi"
  want=$(rule_size "$dpi") || exit 1
  rect=$(window_rect) || exit 1
  read -r left top right bottom _ <<<"$rect"
  suggested="$x $y $((x + $(mul_div $((right - left)) "$dpi" "$current"))) $((y + $(mul_div $((bottom - top)) "$dpi" "$current")))"
  dpi_probe dpi-changed Form1 "$dpi" $suggested || fail "$CASE: the probe could not send it"
  wait_until 30 output_is "$want" size_of "$id" || fail "$CASE: client area $(size_of "$id"), expected $want"
  rect=$(window_rect) || exit 1
  read -r left top right bottom client <<<"$rect"
  [ "$client" = "$want" ] || fail "$CASE: GetClientRect gives $client, expected $want"
  [ "$left $top" = "$x $y" ] || fail "$CASE: window at ($left, $top), the suggested rectangle $suggested at ($x, $y)"
  outer=$((right - left))x$((bottom - top))
  wait_until 30 view_is "$outer" || fail "$CASE: the view does not follow: $LAST_VIEW"
  expected+=" $outer" current=$dpi
  echo "$CASE, suggested $suggested: window at ($left, $top), $outer, client $client"
done

wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
viewports=$(program_viewports)
[ "$viewports" = "$expected" ] || fail "viewports: $viewports"$'\n'"expected:  $expected"
