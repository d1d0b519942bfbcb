// Prints the text height (ascent plus descent, in pixels) of the font X programs get for a name at a
// character height in pixels, opened through Xft: a second way to the figure the program measures with
// fontconfig and FreeType itself. Needs a display.
//   text_height NAME PIXELS
#include <X11/Xft/Xft.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: text_height NAME PIXELS\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "text_height: no display\n");
        return 1;
    }
    XftFont *font = XftFontOpen(d, DefaultScreen(d), XFT_FAMILY, XftTypeString, argv[1], XFT_PIXEL_SIZE, XftTypeDouble,
                                std::atof(argv[2]), nullptr);
    if (!font) {
        std::fprintf(stderr, "text_height: no font for \"%s\"\n", argv[1]);
        return 1;
    }
    FcChar8 *file = nullptr;
    FcPatternGetString(font->pattern, FC_FILE, 0, &file);
    std::printf("%d %s\n", font->ascent + font->descent, file ? reinterpret_cast<const char *>(file) : "?");
    return 0;
}
