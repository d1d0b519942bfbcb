// Text metrics of the font a program gets for a name on this system: fontconfig's match, measured with
// FreeType the way Xft measures it on X11 (ascent and descent rounded up to whole pixels), so that both
// window systems scale a form alike. Checked against Xft for "Tahoma" (DejaVu Sans on Debian) from 6 to
// 60 pixels: the same heights.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "wayland_backend.h"

namespace wayland {

// 0 without fonts or a font file FreeType can open.
int textHeightOf(const char *fontName, int pixelHeight) {
    if (!fontName || pixelHeight <= 0) return 0;
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(fontName));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelHeight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return 0;
    FcChar8 *file = nullptr;
    int index = 0;
    double size = pixelHeight;
    FcPatternGetString(match, FC_FILE, 0, &file);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &size);
    int height = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (file && FT_Init_FreeType(&library) == 0 &&
        FT_New_Face(library, reinterpret_cast<const char *>(file), index, &face) == 0 &&
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(size * 64), 0, 0) == 0) {
        const FT_Size_Metrics &m = face->size->metrics;
        height = static_cast<int>(((m.ascender + 63) >> 6) + ((-m.descender + 63) >> 6));
    }
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    FcPatternDestroy(match);
    return height;
}

}  // namespace wayland
