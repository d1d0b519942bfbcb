// Font metrics as Linux programs get them: the font fontconfig matches for a name, measured with FreeType.
// Shared by the window systems, whichever draws the text.
#pragma once

namespace fonts {

// The text height (ascent plus descent) in pixels of the font fontconfig gives for this name at this
// character height in pixels; 0 when it gives none.
int textHeightOf(const char *fontName, int pixelHeight);

}  // namespace fonts
