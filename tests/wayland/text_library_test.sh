#!/usr/bin/env bash
# The "Error" box draws its text with pangocairo, loaded when the box opens. A pangocairo that lacks the
# functions it needs (here the library found under that name on LD_LIBRARY_PATH is really cairo, which has
# no GObject) leaves the box without text: one line names the first function missing, and Return still
# dismisses the box. The box comes from a missing EGL driver, which is said in a line of its own.
#   text_library_test.sh PROGRAM   (inside tests/lib/with-wayland sway)
. "$(dirname "$0")/lib.sh"
program=$1

# The system's library folder: where the C library the program runs with lives.
cairo=$(dirname "$(ldd "$program" | awk '$1 == "libc.so.6" { print $3 }')")/libcairo.so.2
[ -e "$cairo" ] || fail "no $cairo"
mkdir "$WORK/lib" "$WORK/no-drivers"
ln -s "$cairo" "$WORK/lib/libpangocairo-1.0.so.0"
# What the system's own tools say of it: cairo's functions are there, g_object_unref is not.
nm -D --defined-only "$cairo" | grep -qw cairo_create || fail "$cairo defines no cairo_create"
! nm -D --defined-only "$cairo" | grep -qw g_object_unref || fail "$cairo defines g_object_unref"

LD_LIBRARY_PATH=$WORK/lib LIBGL_DRIVERS_PATH=$WORK/no-drivers start_program "$program"
wait_sway_window Error
wtype -s 500 -k Return
wait_sway_window Form1
sway_close Form1
wait_exit 5
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE after closing, expected 0"
lines=$(grep '^boxview:' "$WORK/stderr")
expected="boxview: Wayland: cannot draw text: libpangocairo-1.0.so.0 and the libraries it needs have no g_object_unref"
grep -Fxq "$expected" <<<"$lines" && [ "$(wc -l <<<"$lines")" = 2 ] \
  || fail "the program said '$lines', expected the line '$expected' besides the one of the missing driver"
