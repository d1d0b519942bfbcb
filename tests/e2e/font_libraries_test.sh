#!/usr/bin/env bash
# fontconfig and FreeType are loaded only when the form's font is measured, that is on a screen whose
# resolution (Xft.dpi) is not the form's own 96 dpi: the executable does not link them, a run at 96 dpi maps
# neither, a run at 120 dpi maps both and takes the scaled size, and where their files do not exist (a
# mount namespace hides them) a run at 120 dpi says so in one line and keeps the form's own size.
#   font_libraries_test.sh PROGRAM
. "$(dirname "$0")/lib.sh"
program=$1
pattern='lib(fontconfig|freetype)\.so'

needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || fail "readelf lists no NEEDED entry in $program"
linked=$(grep -E "^$pattern" <<<"$needed" | tr '\n' ' ')
[ -z "$linked" ] || fail "the executable links $linked"

# The font libraries the running program has mapped, as the kernel lists them.
mapped() { grep -oE "${pattern}[^/]*$" "/proc/$PROGRAM_PID/maps" | sed 's/\.so.*/.so/' | sort -u | tr '\n' ' '; }

# run_at NAME DPI COMMAND...: the program at that resolution until its window shows; sets MAPPED and SIZE
# (the client area), then closes the window as a person would.
run_at() {
  CASE=$1
  local dpi=$2 id
  shift 2
  echo "Xft.dpi: $dpi" | xrdb -override
  start_program "$@" "$program"
  id=$(wait_window Form1)
  MAPPED=$(mapped)
  SIZE=$(client_size "$id")
  close_politely Form1
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
}
said_nothing() { [ ! -s "$WORK/stderr" ] || fail "$CASE: the program said: $(cat "$WORK/stderr")"; }

run_at "96 dpi" 96 env
said_nothing
[ -z "$MAPPED" ] || fail "$CASE: the program mapped $MAPPED"
[ "$SIZE" = 426x293 ] || fail "$CASE: client area $SIZE, expected 426x293"

run_at "120 dpi" 120 env
said_nothing
[ "$MAPPED" = "libfontconfig.so libfreetype.so " ] || fail "$CASE: the program mapped '$MAPPED', expected both"
[ "$SIZE" != 426x293 ] || fail "$CASE: client area $SIZE, not scaled"

without_libraries=$E2E_DIR/../lib/without-libraries
if ! "$without_libraries" --possible; then
  echo "SKIP: no mount namespace can be made here, so the libraries cannot be hidden"
  exit 77
fi
run_at "120 dpi, no font libraries" 120 "$without_libraries" "$WORK" "$pattern" env
[ "$SIZE" = 426x293 ] || fail "$CASE: client area $SIZE, expected the form's own 426x293"
[ "$(wc -l <"$WORK/stderr")" = 1 ] &&
  grep -q "fonts: cannot measure the form's font: libfontconfig.so.1: cannot open shared object file" "$WORK/stderr" ||
  fail "$CASE: expected one line saying the font cannot be measured, got: $(cat "$WORK/stderr")"
