#!/usr/bin/env bash
# The window carries the program's icon: _NET_WM_ICON, as the X server holds it, has a 48x48 image whose
# pixels are those of the icon's PNG as ImageMagick decodes it.
#   window_icon_test.sh PROGRAM ICON_PNG
. "$(dirname "$0")/lib.sh"
program=$1 png=$2

start_program "$program"
id=$(wait_window Form1)
xprop -id "$id" -notype -f _NET_WM_ICON 32c _NET_WM_ICON >"$WORK/property" || fail "xprop failed"
convert "$png" -depth 8 rgba:- >"$WORK/png.rgba" || fail "ImageMagick cannot decode $png"
python3 - "$WORK/property" "$WORK/png.rgba" <<'PY' || fail "the window's icon is not the icon's PNG"
import sys
text = open(sys.argv[1]).read()
if "=" not in text:
    sys.exit(f"no _NET_WM_ICON: {text.strip()}")
values = [int(v) for v in text.split("=", 1)[1].replace(",", " ").split()]
rgba = open(sys.argv[2], "rb").read()
want = [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in zip(*[iter(rgba)] * 4)]
# The property may hold several images, each width, height, then its pixels.
sizes, at = [], 0
while at + 2 <= len(values):
    w, h = values[at], values[at + 1]
    pixels = values[at + 2:at + 2 + w * h]
    sizes.append(f"{w}x{h}")
    if (w, h) == (48, 48):
        if len(pixels) != len(want):
            sys.exit(f"the 48x48 image has {len(pixels)} pixels")
        wrong = [i for i, (got, expected) in enumerate(zip(pixels, want)) if got != expected]
        if wrong:
            i = wrong[0]
            sys.exit(f"{len(wrong)} pixels differ, the first at ({i % 48},{i // 48}): "
                     f"0x{pixels[i]:08x}, the PNG has 0x{want[i]:08x}")
        sys.exit(0)
    at += 2 + w * h
sys.exit(f"no 48x48 image in _NET_WM_ICON (images: {' '.join(sizes) or 'none'})")
PY
close_politely Form1
wait_exit 1
[ "$EXIT_CODE" = 0 ] || fail "the program ended with exit code $EXIT_CODE"
