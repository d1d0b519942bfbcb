#!/usr/bin/env bash
# The client size at each screen resolution the X resources state (Xft.dpi): the form's "Tahoma", height
# -11 at 96 dpi, scales with the resolution (rounded to whole dots per inch), and the client area 426x293
# with the text height (ascent plus descent) of the font fontconfig then gives, over the same font's text
# height at 96 dpi, rounded as MulDiv rounds. The text heights come from Xft here, the way X programs open
# fonts, not from the program's own path. 96 dpi gives 426x293 exactly, the size never shrinks as the
# resolution grows, and a resolution no screen has counts as 96.
#   dpi_test.sh PROGRAM TEXT-HEIGHT-TOOL
. "$(dirname "$0")/lib.sh"
program=$1 text_height=$2

text_height_at() {   # PIXELS: prints the text height and the font file
  "$text_height" Tahoma "$1" || fail "no text height for Tahoma at $1 px"
}
read -r base base_font <<<"$(text_height_at 11)"

# Growing resolutions, as written in the resources; then settings no screen has, which count as 96.
growing=(72 95 96 96.5 100 104 110 120 144 192)
absurd=(100000 15000 14000 0 -120 dpi)
printf '%-8s %-6s %-6s %s (text height %s at 96 dpi, %s)\n' Xft.dpi font text client "$base" "${base_font##*/}" >&2
previous=0x0
for setting in "${growing[@]}" "${absurd[@]}"; do
  CASE="Xft.dpi: $setting"
  dpi=$(awk -v d="$setting" 'BEGIN { d += 0; if (d >= 48 && d <= 480) printf "%d", d + 0.5; else print 96 }')
  pixels=$(mul_div 11 "$dpi" 96)
  read -r height _ <<<"$(text_height_at "$pixels")"
  want="$(mul_div 426 "$height" "$base")x$(mul_div 293 "$height" "$base")"
  printf '%-8s %-6s %-6s %s\n' "$setting" "${pixels}px" "${height}px" "$want" >&2
  if [ "$dpi" = 96 ]; then [ "$want" = 426x293 ] || fail "$CASE: the rule itself gives $want at 96 dpi"; fi

  echo "Xft.dpi: $setting" | xrdb -override
  start_program "$program"
  id=$(wait_window Form1)
  got=$(client_size "$id")
  [ "$got" = "$want" ] || fail "$CASE: client area $got, expected $want"
  if [[ " ${growing[*]} " == *" $setting "* ]]; then
    [ "${got%x*}" -ge "${previous%x*}" ] && [ "${got#*x}" -ge "${previous#*x}" ] \
      || fail "$CASE: client area $got, smaller than $previous at a lower resolution"
    previous=$got
  fi
  close_politely Form1
  wait_exit 5
  [ "$EXIT_CODE" = 0 ] || fail "$CASE: exit code $EXIT_CODE, expected 0"
done
