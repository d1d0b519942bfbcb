#include "fonts.h"

#include "font_library.h"

namespace fonts {
namespace {

// The file of the font fontconfig matches, with the same substitutions every fontconfig program gets
// (DejaVu Sans for "Tahoma" on Debian). False when it matches none.
bool matchFont(const FontLibrary &lib, const char *fontName, int pixelHeight, FcChar8 *&file, int &index,
               FcPattern *&match) {
    FcPattern *pattern = lib.FcPatternCreate();
    if (!pattern) return false;
    lib.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(fontName));
    lib.FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelHeight);
    lib.FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    lib.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    match = lib.FcFontMatch(nullptr, pattern, &result);
    lib.FcPatternDestroy(pattern);
    if (!match) return false;
    if (lib.FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    if (lib.FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    return true;
}

}  // namespace

int textHeightOf(const char *fontName, int pixelHeight) {
    if (!fontName || pixelHeight <= 0) return 0;
    const FontLibrary *library = fontLibrary();
    if (!library) return 0;
    const FontLibrary &lib = *library;
    FcChar8 *file = nullptr;
    int index = 0;
    FcPattern *match = nullptr;
    int height = 0;
    FT_Library freetype = nullptr;
    FT_Face face = nullptr;
    if (matchFont(lib, fontName, pixelHeight, file, index, match) && !lib.FT_Init_FreeType(&freetype) &&
        !lib.FT_New_Face(freetype, reinterpret_cast<const char *>(file), index, &face) &&
        !lib.FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight))) {
        // 26.6 fixed point, which FreeType has rounded outwards to whole pixels for a scaled font.
        height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) / 64);
    }
    if (face) lib.FT_Done_Face(face);
    if (freetype) lib.FT_Done_FreeType(freetype);
    if (match) lib.FcPatternDestroy(match);
    return height;
}

}  // namespace fonts
