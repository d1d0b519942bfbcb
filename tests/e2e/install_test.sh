#!/usr/bin/env bash
# `cmake --install` puts the program in the prefix's bin/ and a desktop entry in share/applications/; the
# entry's command, found on the PATH, starts the program, which closes politely with exit code 0.
#   install_test.sh BUILD_DIR
. "$(dirname "$0")/lib.sh"
build=$1
dest=$WORK/dest prefix=/opt/boxview-test

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 \
  || { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
root=$dest$prefix
[ -x "$root/bin/boxview" ] || fail "no executable $prefix/bin/boxview"
entry=$root/share/applications/boxview.desktop
[ -f "$entry" ] || fail "no desktop entry $prefix/share/applications/boxview.desktop"
for line in '[Desktop Entry]' 'Type=Application' 'Exec=boxview' 'Terminal=false'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line '$line'"
done
grep -q '^Name=.' "$entry" || fail "the desktop entry has no Name"

command=$(sed -n 's/^Exec=//p' "$entry")
# shellcheck disable=SC2086 # the entry's command line, split into words as a launcher would
PATH=$root/bin:$PATH start_program $command
id=$(wait_window Form1)
wait_box_for "$id" 428 318
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "the installed program ended with exit code $EXIT_CODE"
