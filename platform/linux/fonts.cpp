#include "fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace fonts {
namespace {

// The file of the font fontconfig matches, with the same substitutions every fontconfig program gets
// (DejaVu Sans for "Tahoma" on Debian). False when it matches none.
bool matchFont(const char *fontName, int pixelHeight, FcChar8 *&file, int &index, FcPattern *&match) {
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(fontName));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelHeight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return true;
}

}  // namespace

int textHeightOf(const char *fontName, int pixelHeight) {
    if (!fontName || pixelHeight <= 0) return 0;
    FcChar8 *file = nullptr;
    int index = 0;
    FcPattern *match = nullptr;
    int height = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (matchFont(fontName, pixelHeight, file, index, match) && !FT_Init_FreeType(&library) &&
        !FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) &&
        !FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight))) {
        // 26.6 fixed point, which FreeType has rounded outwards to whole pixels for a scaled font.
        height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) / 64);
    }
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    if (match) FcPatternDestroy(match);
    return height;
}

}  // namespace fonts
