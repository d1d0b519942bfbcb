// Prints the text height (ascent plus descent, in pixels) of the font fontconfig matches for a name at a
// character height in pixels, read with FreeType: a second way to the figure the program gets through Xft.
//   text_height NAME PIXELS
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: text_height NAME PIXELS\n");
        return 2;
    }
    const int pixels = std::atoi(argv[2]);
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(argv[1]));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixels);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
        std::fprintf(stderr, "text_height: no font for \"%s\"\n", argv[1]);
        return 1;
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels))) {
        std::fprintf(stderr, "text_height: cannot open %s at %d px\n", file, pixels);
        return 1;
    }
    // 26.6 fixed point; FreeType has already rounded them to whole pixels outwards.
    const long height = (face->size->metrics.ascender - face->size->metrics.descender) / 64;
    std::printf("%ld %s\n", height, file);
    return 0;
}
