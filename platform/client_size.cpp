#include "client_size.h"

#include "backend.h"
#include "mul_div.h"

namespace backend {
namespace {

using platform::mulDiv;

// A resolution beyond what any screen has (a stray "Xft.dpi: 100000", say) would make a window of tens of
// thousands of pixels. Windows itself scales from 100% to 500%.
constexpr int lowestPixelsPerInch = 48, highestPixelsPerInch = 480;

int textHeightAt(const FormDesign &design, int pixelsPerInch) {
    const int fontHeight = mulDiv(design.fontHeight, pixelsPerInch, design.pixelsPerInch);
    return TextHeightOf(design.fontName, fontHeight < 0 ? -fontHeight : fontHeight);
}

}  // namespace

// Dividing by the text height the definition recorded where it was designed would mix two fonts wherever
// the system substitutes another for the form's (DejaVu Sans measures 14 where Tahoma measures 13): the
// size would jump just above the design resolution and shrink just below it. Measuring the font really
// used at both resolutions keeps the ratio the font's own; where the form's font itself is present it is
// the same figure.
ClientSize ClientSizeAt(const FormDesign &design, int screenPixelsPerInch) {
    const ClientSize designed{design.clientWidth, design.clientHeight};
    if (screenPixelsPerInch < lowestPixelsPerInch || screenPixelsPerInch > highestPixelsPerInch ||
        screenPixelsPerInch == design.pixelsPerInch || design.pixelsPerInch <= 0 || !design.fontName)
        return designed;
    const int base = textHeightAt(design, design.pixelsPerInch);
    const int scaled = textHeightAt(design, screenPixelsPerInch);
    if (base <= 0 || scaled <= 0) return designed;
    return {mulDiv(design.clientWidth, scaled, base), mulDiv(design.clientHeight, scaled, base)};
}

}  // namespace backend
