#!/usr/bin/env bash
# A keyboard whose keymap cannot be read leaves the program without keys, and it says so: here xkbcommon
# finds none of its include folders (they do not exist) and starts no context. The line comes once,
# however many keymaps the compositor sends (each of wtype's runs brings a keyboard and a keymap of its
# own), and the program runs on: the compositor's close ends it with exit code 0.
#   keyboard_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

missing=$WORK/missing
start_program env -u HOME XDG_CONFIG_HOME="$missing" XKB_CONFIG_ROOT="$missing" XKB_CONFIG_EXTRA_PATH="$missing" \
  "$program"
wait_sway_window Form1
expected="boxview: Wayland: cannot read the keyboard's keymap (xkbcommon cannot start: it finds none of its"
expected+=" include folders): keys are ignored"
said() { grep -Fxq "$expected" "$WORK/stderr"; }
wtype -s 200 -k Return
wait_until 5 said || fail "nothing said of the keyboard; stderr: $(cat "$WORK/stderr")"
wtype -s 200 -k Return
sway_close Form1
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after the compositor's close, expected 0"
# xkbcommon's own complaint may come too: the program's lines are those it starts.
lines=$(grep '^boxview:' "$WORK/stderr")
[ "$lines" = "$expected" ] || fail "the program said '$lines', expected the one line '$expected'"
