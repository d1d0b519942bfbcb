#!/usr/bin/env bash
# The window carries the program's icon: _NET_WM_ICON, as the X server holds it, has a 48x48 image whose
# pixels are those of the icon's PNG as ImageMagick decodes it.
#   window_icon_test.sh PROGRAM ICON_PNG
. "$(dirname "$0")/lib.sh"
program=$1 png=$2

start_program "$program"
id=$(wait_window Form1)
"$E2E_DIR/../lib/net-wm-icon-has" "$id" "$png" || fail "the window's icon is not the icon's PNG"
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"
