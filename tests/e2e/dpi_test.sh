#!/usr/bin/env bash
# The client size at each screen resolution the X resources state (Xft.dpi): the form's "Tahoma", height
# -11 at 96 dpi, scales with the resolution, and the client area 426x293 with the text height (ascent plus
# descent) of the font fontconfig then gives, divided by the form's 13, rounded as MulDiv rounds. The text
# heights come from Xft here, the way X programs open fonts, not from the program's own path. A resolution no screen has counts as 96.
#   dpi_test.sh PROGRAM TEXT-HEIGHT-TOOL
. "$(dirname "$0")/lib.sh"
program=$1 text_height=$2

mul_div() { echo $(( ($1 * $2 + $3 / 2) / $3 )); }

# resolution (as written in the resources), and the resolution the form must be scaled for
cases=(
  "96 96" "120 120" "144 144" "192 192"
  "100000 96" "15000 96" "14000 96" "0 96" "-120 96" "dpi 96"
)
printf '%-8s %-6s %-6s %s\n' Xft.dpi font text client >&2
for c in "${cases[@]}"; do
  read -r setting dpi <<<"$c"
  CASE="Xft.dpi: $setting"
  pixels=$(mul_div 11 "$dpi" 96)
  read -r height font <<<"$("$text_height" Tahoma "$pixels")" || fail "$CASE: no text height for Tahoma at $pixels px"
  if [ "$dpi" = 96 ]; then want=426x293; else want="$(mul_div 426 "$height" 13)x$(mul_div 293 "$height" 13)"; fi
  printf '%-8s %-6s %-6s %s (%s)\n' "$setting" "${pixels}px" "${height}px" "$want" "${font##*/}" >&2

  echo "Xft.dpi: $setting" | xrdb -override
  start_program "$program"
  id=$(wait_window Form1)
  [ "$(client_size "$id")" = "$want" ] || fail "$CASE: client area $(client_size "$id"), expected $want"
  close_politely Form1
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
done
