// cairo and pango, loaded when the message box first needs them rather than with the program: they bring
// glib, gio, harfbuzz, freetype and fontconfig, some megabytes that a run without a message box (and any run
// on X11) would otherwise carry for nothing.
#pragma once

#include <pango/pangocairo.h>

#include "library_loader.h"

namespace wayland {

// clang-format off
#define BOXVIEW_TEXT_FUNCTIONS(X)                                                                              \
    X(cairo_create) X(cairo_destroy) X(cairo_fill) X(cairo_image_surface_create)                               \
    X(cairo_image_surface_create_for_data) X(cairo_line_to) X(cairo_move_to) X(cairo_paint) X(cairo_rectangle) \
    X(cairo_scale) X(cairo_set_line_width) X(cairo_set_source_rgb) X(cairo_stroke) X(cairo_surface_destroy)    \
    X(cairo_surface_flush) X(cairo_translate) X(g_object_unref)                                                \
    X(pango_cairo_create_layout) X(pango_cairo_show_layout) X(pango_font_description_free)                     \
    X(pango_font_description_from_string) X(pango_layout_get_pixel_size) X(pango_layout_set_font_description)  \
    X(pango_layout_set_text)
// clang-format on

struct TextLibrary {
    BOXVIEW_TEXT_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};

// Loaded on first use; null (reported once on stderr) when the libraries are missing.
const TextLibrary *textLibrary();

}  // namespace wayland
