#!/bin/bash
# At each screen resolution Wine's LogPixels states, the form opens with the client size the resolution
# rule gives there (rule_size, from the fonts Wine really gives), and the picture is the Linux build's for
# a viewport of the outer size GetWindowRect reports. Wine reads LogPixels from HKCU\Control Panel\Desktop,
# and where that has none from HKCC\Software\Fonts (which the prefix's first boot sets to 96); the cases
# set each. The other tests share the prefix: it gets its own settings back at the end.
. "$(dirname "$0")/wine-env.sh"
readonly DESKTOP='HKCU\Control Panel\Desktop' FONTS='HKCC\Software\Fonts'

# The prefix's own settings: none in the desktop's key, 96 in the fonts'.
default_logpixels() {
  "$WINE" reg delete "$DESKTOP" /v LogPixels /f >/dev/null 2>&1
  "$WINE" reg add "$FONTS" /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || fail "cannot set $FONTS LogPixels"
}
trap '[ -z "${linux_pid:-}" ] || kill "$linux_pid" 2>/dev/null; default_logpixels; stop_wine' EXIT

cases=(
  "120 $DESKTOP"
  "144 $FONTS"
  "192 $DESKTOP"
)
for case in "${cases[@]}"; do
  dpi=${case%% *} key=${case#* }
  CASE="LogPixels $dpi in $key"
  default_logpixels
  "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || fail "$CASE: cannot set it"
  want=$(rule_size "$dpi") || exit 1

  start_app
  id=$(window_for 120 Form1)
  wait_until 30 output_is "$want" size_of "$id" || fail "$CASE: client area $(size_of "$id"), expected $want"
  rect=$(window_rect) || exit 1
  read -r left top right bottom client <<<"$rect"
  [ "$client" = "$want" ] || fail "$CASE: GetClientRect gives $client, expected $want"
  outer=$((right - left))x$((bottom - top))
  wait_until 60 stable_capture "$id" "$work/windows.png" || fail "$CASE: no steady frame within $((60 * PATIENCE)) s"
  wmctrl -c Form1 || fail "$CASE: wmctrl -c Form1 failed"
  wait_app_exit 60
  linux_picture_is "$work/windows.png" "$outer"
  echo "$CASE: client $client, window $outer, picture the Linux build's"
done
