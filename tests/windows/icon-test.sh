#!/bin/bash
# The window class carries the program's icon from the executable's resources: Wine hands the class's
# large (32x32) and small (16x16) icons to the X window manager in _NET_WM_ICON, where they must be the
# .ico file's images of those sizes, pixel for pixel.
. "$(dirname "$0")/wine-env.sh"
ico=$(dirname "$0")/../../platform/win32/boxview.ico

start_app
id=$(window_for 120 Form1)
"$(dirname "$0")/../lib/net-wm-icon-has" "$id" "$ico[0]" "$ico[1]" || fail "the window's icon is not the program's"
wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
