#!/bin/bash
# On an X server without GLX Wine has no pixel format: the program shows one "ChoosePixelFormat failed"
# box captioned "Error" before its window appears; after Return dismisses it, the window shows only its
# background (the system's button face colour) and the program ends with exit code 0 when closed.
# Wine's msgbox trace channel reports the text of each box the program shows.
WINEDEBUG=-all,trace+msgbox
. "$(dirname "$0")/wine-env.sh"

start_app
box=$(window_for 120 Error)
[ -z "$(visible_window Form1)" ] || fail "Form1 is shown while the error box is open"
# The box can show before it takes keys (under qemu it often does): press Return until it closes.
box_closed() { [ -z "$(visible_window Error)" ]; }
press_return() {
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
  wait_until 2 box_closed
}
wait_until 60 press_return || fail "Return did not close the error box"
id=$(window_for 60 Form1)
[ -z "$(visible_window Error)" ] || fail "an error box is still open after Return"

# The system's button face, as the prefix sets it ("R,G,B"). reg.exe is asked again when it said nothing:
# under qemu a Wine program sometimes crashes on its way up.
button_face() {
  bounded 60 "reg query" "$WINE" reg query 'HKCU\Control Panel\Colors' /v ButtonFace 2>>"$work/reg.log" | tr -d '\r' \
    | awk '$1 == "ButtonFace" {printf "%d,%d,%d", $3, $4, $5}'
}
for _ in 1 2 3; do
  face=$(button_face)
  [ -z "$face" ] || break
done
[ -n "$face" ] || fail "could not read the button face colour of the prefix: $(tr -d '\r' <"$work/reg.log")"
background() {
  import -window root -crop "$(geometry_of "$id")" +repage "$work/client.png" 2>/dev/null &&
    [ "$(convert "$work/client.png" -format "%k $rgb" info:)" = "1 $face" ]
}
rgb='%[fx:int(255*p{0,0}.r+.5)],%[fx:int(255*p{0,0}.g+.5)],%[fx:int(255*p{0,0}.b+.5)]'
wait_until 30 background ||
  fail "client area is not plain $face: $(convert "$work/client.png" -format "%k colours, at (0,0) $rgb" info:)"

wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
boxes=$(grep -o 'MSGBOX_OnInit L".*"' "$work/app.log")
[ "$boxes" = 'MSGBOX_OnInit L"ChoosePixelFormat failed"' ] || fail "message boxes shown: ${boxes:-none}"
