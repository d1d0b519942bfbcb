#!/usr/bin/env bash
# `cmake --install` puts the program in the prefix's bin/, a valid desktop entry in share/applications/ and
# the icon it names in share/icons/hicolor/; the entry's command, found on the PATH, starts the program,
# which closes politely with exit code 0.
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
desktop-file-validate "$entry" >"$WORK/validate.log" 2>&1 \
  || { cat "$WORK/validate.log" >&2; fail "desktop-file-validate rejects the installed entry"; }

# The entry's icon, looked up by name in the hicolor theme as a launcher would, is the drawing of the
# source tree at each size.
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || fail "the desktop entry names no Icon"
source=$E2E_DIR/../../share/icons/hicolor
for file in 48x48/apps/$icon.png scalable/apps/$icon.svg; do
  [ -f "$root/share/icons/hicolor/$file" ] || fail "no icon $prefix/share/icons/hicolor/$file for Icon=$icon"
  cmp -s "$root/share/icons/hicolor/$file" "$source/$file" || fail "the installed $file is not the source tree's"
done

command=$(sed -n 's/^Exec=//p' "$entry")
# shellcheck disable=SC2086 # the entry's command line, split into words as a launcher would
PATH=$root/bin:$PATH start_program $command
id=$(wait_window Form1)
wait_outer_box_for "$id"
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "the installed program ended with exit code $EXIT_CODE"
