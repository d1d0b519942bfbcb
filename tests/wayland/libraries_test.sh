#!/usr/bin/env bash
# The Wayland backend's libraries (wayland-client, wayland-egl, EGL, xkbcommon, libdecor) are loaded only
# when Wayland is chosen: the executable does not link them, a run on X11 maps none of them, and on a
# machine without them (here a mount namespace in which their files do not exist) the program runs on X11
# even with a compositor at hand, or, with Wayland forced, ends with one line naming what is missing.
#   libraries_test.sh PROGRAM   (inside tests/lib/with-wayland sway; it runs an X server itself)
. "$(dirname "$0")/lib.sh"
program=$1

beside_an_x_server "$0" "$@"

# The sonames, and the patterns of their files.
sonames="libwayland-client.so.0 libwayland-egl.so.1 libEGL.so.1 libxkbcommon.so.0 libdecor-0.so.0"
pattern='lib(wayland-client|wayland-egl|EGL|xkbcommon|decor-0)\.so'

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no NEEDED entry in $program"
linked=$(grep -E "^$pattern" <<<"$needed" | tr '\n' ' ')
[ -z "$linked" ] || fail "the executable links $linked"

on_wayland() { sway_window Form1 >/dev/null; }
on_x11() { find_viewable Form1 >/dev/null; }
# mapped: the Wayland libraries the running program has mapped, as the kernel lists them.
mapped() { grep -oE "${pattern}[^/]*$" "/proc/$PROGRAM_PID/maps" | sed 's/\.so.*/.so/' | sort -u | tr '\n' ' '; }

# run_case NAME EXPECTED(wayland|x11) COMMAND...: the window opens on the expected system, and the program
# says nothing.
run_case() {
  CASE=$1
  local expected=$2
  shift 2
  start_program "$@" "$program"
  wait_until 20 "on_$expected" || fail "$CASE: no window on $expected"
  MAPPED=$(mapped)
  kill "$PROGRAM_PID"
  wait_exit 5
  [ ! -s "$WORK/stderr" ] || fail "$CASE: the program said: $(cat "$WORK/stderr")"
}

run_case "X11, no Wayland socket" x11 env -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$WORK"
[ -z "$MAPPED" ] || fail "$CASE: the program mapped $MAPPED"
run_case "Wayland" wayland env
for soname in $sonames; do
  grep -q "${soname%%.so*}.so" <<<"$MAPPED" || fail "$CASE: $soname is not mapped (mapped: $MAPPED)"
done

# The system's library folder: where the C library the program runs with lives.
libdir=$(dirname "$(ldd "$program" | awk '$1 == "libc.so.6" { print $3 }')")
[ -e "$libdir/libwayland-client.so.0" ] || fail "no libwayland-client.so.0 in $libdir, the C library's folder"
without_libraries=$WAYLAND_DIR/../lib/without-libraries
if ! "$without_libraries" --possible; then
  echo "SKIP: no mount namespace can be made here, so the libraries cannot be hidden"
  exit 77
fi
# without LIBRARIES COMMAND...: runs COMMAND where the files of the libraries named do not exist.
without() { "$without_libraries" "$WORK" "$@"; }
# Nothing of Wayland, a compositor at hand: X11, silently.
run_case "no Wayland libraries" x11 without "$pattern" env

expect_one_line "no Wayland libraries, Wayland forced" \
  'Wayland: cannot load its libraries: libwayland-client.so.0: cannot open shared object file' \
  without "$pattern" env BOXVIEW_PLATFORM=wayland
expect_one_line "no libdecor, Wayland forced" 'Wayland: cannot load its libraries: libdecor-0.so.0: cannot open' \
  without 'libdecor-0\.so' env BOXVIEW_PLATFORM=wayland
expect_one_line "no Wayland libraries, no X11 either" \
  'Wayland: cannot load its libraries: libwayland-client.so.0: .*DISPLAY is not set' \
  without "$pattern" env -u DISPLAY
