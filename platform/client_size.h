// How a form's client size follows the screen's resolution. The same rule on every system; only the
// measuring of the font (backend::TextHeightOf) is the system's.
#pragma once

namespace backend {

// A form as its definition gives it: sizes in pixels of the resolution it was designed at.
struct FormDesign {
    int clientWidth, clientHeight;
    int pixelsPerInch;
    const char *fontName;
    int fontHeight;  // negative: character height in pixels at pixelsPerInch
};

struct ClientSize {
    int width, height;
};

// The client size of the form on a screen of this resolution. The font scales with the resolution, and
// the client area with the text height (ascent plus descent) of the font the system gives at that size,
// over the text height of the same font at the design resolution: the design resolution gives the design
// size exactly, and the size grows with the resolution. Both steps round as MulDiv does. A resolution no
// screen has (below 48 or above 480) counts as the design resolution.
ClientSize ClientSizeAt(const FormDesign &design, int screenPixelsPerInch);

}  // namespace backend
