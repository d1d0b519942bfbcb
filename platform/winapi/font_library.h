// fontconfig and FreeType, loaded when a font is first measured rather than with the program: at the
// resolution a form was designed for nothing is measured, and a run there then neither maps them nor
// pays for their symbols whenever the GL driver looks one of its own up.
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "library_loader.h"

namespace fonts {

// clang-format off
#define BOXVIEW_FONTCONFIG_FUNCTIONS(X)                                                                        \
    X(FcPatternCreate) X(FcPatternAddString) X(FcPatternAddDouble) X(FcConfigSubstitute) X(FcDefaultSubstitute) \
    X(FcFontMatch) X(FcPatternDestroy) X(FcPatternGetString) X(FcPatternGetInteger)
// clang-format on

// clang-format off
#define BOXVIEW_FREETYPE_FUNCTIONS(X)                                                                          \
    X(FT_Init_FreeType) X(FT_New_Face) X(FT_Set_Pixel_Sizes) X(FT_Done_Face) X(FT_Done_FreeType)
// clang-format on

struct FontLibrary {
    BOXVIEW_FONTCONFIG_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
    BOXVIEW_FREETYPE_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};

// Loaded on first use; null (said once on stderr) when a library or one of its functions is missing.
const FontLibrary *fontLibrary();

}  // namespace fonts
