// Text metrics of the font X programs get for a name: fontconfig's match, as Xft opens it.
#include <X11/Xft/Xft.h>

#include "x11.h"

namespace x11 {

// Fontconfig always answers with some font (DejaVu Sans for "Tahoma" on Debian); none only without fonts.
int TextHeightOf(const char *fontName, int pixelHeight) {
    if (!fontName || pixelHeight <= 0) return 0;
    Display *d = display();
    XftFont *font = XftFontOpen(d, DefaultScreen(d), XFT_FAMILY, XftTypeString, fontName, XFT_PIXEL_SIZE,
                                XftTypeDouble, static_cast<double>(pixelHeight), nullptr);
    if (!font) return 0;
    const int height = font->ascent + font->descent;
    XftFontClose(d, font);
    return height;
}

}  // namespace x11
