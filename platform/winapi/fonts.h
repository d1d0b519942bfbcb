// Font metrics for the form's font, shared by the window systems whichever draws the text: on Linux the
// font fontconfig matches for a name, measured with FreeType (fonts.cpp); in the browser the canvas's
// (platform/web/fonts_web.cpp).
#pragma once

namespace fonts {

// The text height (ascent plus descent) in pixels of the font fontconfig gives for this name at this
// character height in pixels; 0 when it gives none.
int textHeightOf(const char *fontName, int pixelHeight);

}  // namespace fonts
