#!/usr/bin/env bash
# The window system is chosen at start: Wayland when a compositor answers (WAYLAND_DISPLAY, or the default
# socket wayland-0 in XDG_RUNTIME_DIR), otherwise X11 (DISPLAY); BOXVIEW_PLATFORM=x11|wayland forces one.
# Neither reachable, or a forced one unreachable: one line on stderr and exit code 1, which says what is
# missing: XDG_RUNTIME_DIR when a socket name needs it and it is not set; WAYLAND_DISPLAY only when it is set.
#   choice_test.sh PROGRAM   (inside tests/lib/with-wayland sway; it runs an X server itself)
. "$(dirname "$0")/lib.sh"
program=$1

beside_an_x_server "$0" "$@"

empty_runtime=$WORK/empty-runtime
mkdir -m 700 "$empty_runtime"
default_runtime=$WORK/default-runtime
mkdir -m 700 "$default_runtime"
ln -s "$SWAY_RUNTIME/$SWAY_SOCKET" "$default_runtime/wayland-0"

on_wayland() { sway_window Form1 >/dev/null; }
on_x11() { find_viewable Form1 >/dev/null; }

# run_case NAME EXPECTED(wayland|x11) ENV...: the window opens on the expected system only.
run_case() {
  CASE=$1
  local expected=$2 other
  shift 2
  start_program env "$@" "$program"
  other=x11
  [ "$expected" = x11 ] && other=wayland
  wait_until 20 "on_$expected" || fail "$CASE: no window on $expected"
  ! "on_$other" || fail "$CASE: a window on $other too"
  kill "$PROGRAM_PID"
  wait_exit 5
}

run_case "both reachable" wayland
run_case "default socket" wayland -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$default_runtime"
run_case "forced X11" x11 BOXVIEW_PLATFORM=x11
run_case "only X11" x11 -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$empty_runtime"
run_case "forced Wayland" wayland BOXVIEW_PLATFORM=wayland

# not_blamed VARIABLE: the last line does not name a variable that is not set.
not_blamed() { ! grep -q "$1" "$WORK/stderr" || fail "$CASE: the line names $1, which is not set: $(cat "$WORK/stderr")"; }

expect_one_line "neither reachable" 'no compositor answers on "wayland-0" (the default socket).*DISPLAY is not set' \
  env -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$empty_runtime"
not_blamed WAYLAND_DISPLAY
expect_one_line "neither reachable, WAYLAND_DISPLAY set" 'no compositor answers on "wayland-9".*DISPLAY is not set' \
  env -u DISPLAY WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR="$empty_runtime"
expect_one_line "forced Wayland, no compositor" 'no compositor answers on "wayland-0"' \
  env -u WAYLAND_DISPLAY BOXVIEW_PLATFORM=wayland XDG_RUNTIME_DIR="$empty_runtime"
not_blamed WAYLAND_DISPLAY
expect_one_line "no runtime folder" 'XDG_RUNTIME_DIR is not set.*DISPLAY is not set' \
  env -u XDG_RUNTIME_DIR -u DISPLAY
expect_one_line "forced Wayland, no runtime folder" 'Wayland: XDG_RUNTIME_DIR is not set' \
  env -u XDG_RUNTIME_DIR BOXVIEW_PLATFORM=wayland
expect_one_line "unknown window system" 'BOXVIEW_PLATFORM.*"x11" or "wayland"' env BOXVIEW_PLATFORM=mir
