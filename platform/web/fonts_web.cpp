// Font metrics as the page draws text: "<px>px <name>" on a canvas, with the browser's own fallback when
// the font is missing, measured as the font's ascent plus descent (fontBoundingBox).
#include <emscripten/emscripten.h>

#include "fonts.h"

// clang-format off
EM_JS(int, boxview_page_text_height, (const char *name, int pixels), {
    const context = document.createElement('canvas').getContext('2d');
    context.font = pixels + 'px ' + UTF8ToString(name);
    const metrics = context.measureText('Form1');
    return Math.round(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) | 0;
});
// clang-format on

int fonts::textHeightOf(const char *fontName, int pixelHeight) {
    return pixelHeight > 0 ? boxview_page_text_height(fontName, pixelHeight) : 0;
}
