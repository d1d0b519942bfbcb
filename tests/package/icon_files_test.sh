#!/usr/bin/env bash
# The committed icon files are all the same drawing: the 48x48 PNG is the SVG rendered by librsvg, the
# Windows icon holds 16, 32 and 48 pixel images and its 48x48 one has the PNG's pixels, and the X11
# build's pixel header is what scripts/icon-pixels makes of the PNG (so a drift of any of them fails).
#   icon_files_test.sh SOURCE_DIR
set -u
source=$1
svg=$source/share/icons/hicolor/scalable/apps/boxview.svg
png=$source/share/icons/hicolor/48x48/apps/boxview.png
ico=$source/platform/win32/boxview.ico
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ "$(identify -format '%wx%h %[channels]' "$png")" = "48x48 srgba" ] \
  || fail "the PNG is $(identify -format '%wx%h %[channels]' "$png"), expected 48x48 with alpha"
rsvg-convert -w 48 -h 48 "$svg" -o "$work/svg.png" || fail "librsvg cannot render $svg"
differing=$(compare -metric AE -fuzz 2% "$work/svg.png" "$png" null: 2>&1)
[ "$differing" = 0 ] || fail "$differing pixels of the PNG differ from the SVG rendered at 48x48 (run scripts/make-icons)"

sizes=$(identify -format '%wx%h ' "$ico" | xargs)
[ "$sizes" = "16x16 32x32 48x48" ] || fail "the Windows icon holds '$sizes', expected 16x16 32x32 48x48"
cmp -s <(convert "$ico[2]" -depth 8 rgba:-) <(convert "$png" -depth 8 rgba:-) \
  || fail "the Windows icon's 48x48 image is not the PNG (run scripts/make-icons)"

"$source/scripts/icon-pixels" "$png" >"$work/icon_pixels_x11.h" || fail "scripts/icon-pixels failed"
diff -u "$source/platform/x11/icon_pixels_x11.h" "$work/icon_pixels_x11.h" >"$work/diff" \
  || { head -n 20 "$work/diff" >&2; fail "platform/x11/icon_pixels_x11.h is not made from the PNG (run scripts/make-icons)"; }
