#!/bin/bash
# The Windows build draws the same picture as the Linux build for the same viewport: its 426x293 client
# area is the bottom-left part of the Linux build's picture for a viewport of its outer size, 434x320
# (linux_picture_is in wine-env.sh).
. "$(dirname "$0")/wine-env.sh"
trap '[ -z "${linux_pid:-}" ] || kill "$linux_pid" 2>/dev/null; stop_wine' EXIT

start_app
id=$(window_for 120 Form1)
wait_until 60 stable_capture "$id" "$work/windows.png" || fail "no steady frame from boxview.exe within $((60 * PATIENCE)) s"
wmctrl -c Form1 || fail "wmctrl -c Form1 failed"
wait_app_exit 60
[ "$(identify -format '%wx%h' "$work/windows.png")" = 426x293 ] || fail "client area $(identify -format '%wx%h' "$work/windows.png"), expected 426x293"
linux_picture_is "$work/windows.png" 434x320
