// The message box's window on Wayland: a toplevel of its own, drawn with cairo and pango (text_library.h)
// into shared-memory buffers. What it shows, where, and what dismisses it are the box's model
// (message_box.h).
#include <cmath>
#include <string>

#include "text.h"
#include "shm.h"
#include "text_library.h"
#include "toplevel.h"
#include "wayland.h"

namespace wayland {
namespace {

const char fontName[] = "Sans 9";

using msgbox::Extent;

// The size of a text set in the box's font; none without the text library.
Extent measure(const std::string &text) {
    if (!textLibrary()) return {};
    const TextLibrary &t = *textLibrary();
    cairo_surface_t *scratch = t.cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t *cr = t.cairo_create(scratch);
    PangoLayout *layout = t.pango_cairo_create_layout(cr);
    PangoFontDescription *font = t.pango_font_description_from_string(fontName);
    t.pango_layout_set_font_description(layout, font);
    t.pango_layout_set_text(layout, text.c_str(), -1);
    Extent e;
    t.pango_layout_get_pixel_size(layout, &e.width, &e.height);
    t.pango_font_description_free(font);
    t.g_object_unref(layout);
    t.cairo_destroy(cr);
    t.cairo_surface_destroy(scratch);
    return e;
}

void showText(const TextLibrary &t, cairo_t *cr, const std::string &text, double x, double y) {
    PangoLayout *layout = t.pango_cairo_create_layout(cr);
    PangoFontDescription *font = t.pango_font_description_from_string(fontName);
    t.pango_layout_set_font_description(layout, font);
    t.pango_layout_set_text(layout, text.c_str(), -1);
    t.cairo_move_to(cr, x, y);
    t.pango_cairo_show_layout(cr, layout);
    t.pango_font_description_free(font);
    t.g_object_unref(layout);
}

// Sizes are in surface units; the buffers are drawn at the output's scale.
class MessageBoxWindow final : public msgbox::BoxWindow, public Toplevel::Listener, InputSink {
public:
    explicit MessageBoxWindow(msgbox::Model &model);
    ~MessageBoxWindow() override;

private:
    void configured(int width, int height) override;
    void closeRequested() override { model_.closeRequested(); }
    void keyPressed(xkb_keysym_t key) override { model_.keyPressed(key); }
    void keyReleased(xkb_keysym_t key) override { model_.keyReleased(key); }
    void pointerButton(bool pressed, double x, double y) override {
        model_.pointerButton(pressed, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
    void draw();

    msgbox::Model &model_;
    std::string text_, caption_;   // UTF-8
    const msgbox::Layout &layout_;
    int scale_ = 1;
    wl_surface *surface_ = nullptr;
    Toplevel *toplevel_ = nullptr;
};

MessageBoxWindow::MessageBoxWindow(msgbox::Model &model)
    : model_(model), text_(text::utf8FromLatin1(model.text().c_str())),
      caption_(text::utf8FromLatin1(model.caption().c_str())),
      layout_(model.layOut(measure(text_), measure(msgbox::Model::buttonLabel))) {
    Globals &g = globals();
    scale_ = g.scale;
    surface_ = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(surface_, scale_);
    addInputSink(surface_, this);
    toplevel_ = new Toplevel(surface_, this, caption_.c_str(), layout_.width, layout_.height, true);
}

MessageBoxWindow::~MessageBoxWindow() {
    removeInputSink(surface_);
    delete toplevel_;
    wl_surface_destroy(surface_);
    flush();
}

void MessageBoxWindow::configured(int, int) {
    setOpaque(surface_, layout_.width, layout_.height);
    draw();
}

void MessageBoxWindow::draw() {
    const int width = layout_.width, height = layout_.height;
    if (!textLibrary()) {
        // Without text the box still shows, in the background colour, and still answers.
        attachBackground(surface_, width * scale_, height * scale_);
        wl_surface_commit(surface_);
        return;
    }
    const TextLibrary &t = *textLibrary();
    ShmBuffer *b = createShmBuffer(width * scale_, height * scale_);
    if (!b) return;
    cairo_surface_t *target = t.cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(b->pixels),
                                                                  CAIRO_FORMAT_RGB24, b->width, b->height, b->stride);
    cairo_t *cr = t.cairo_create(target);
    t.cairo_scale(cr, scale_, scale_);
    // The form's button face, black text, and the system's blue around the default button.
    t.cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    t.cairo_paint(cr);
    t.cairo_set_source_rgb(cr, 0, 0, 0);
    showText(t, cr, text_, layout_.textX, layout_.textY);
    const msgbox::Rectangle &button = layout_.button;
    t.cairo_rectangle(cr, button.x, button.y, button.width, button.height);
    t.cairo_set_source_rgb(cr, 0, 120 / 255.0, 215 / 255.0);
    t.cairo_fill(cr);
    t.cairo_rectangle(cr, button.x + 1, button.y + 1, button.width - 2, button.height - 2);
    t.cairo_set_source_rgb(cr, 225 / 255.0, 225 / 255.0, 225 / 255.0);
    t.cairo_fill(cr);
    const Extent label = measure(msgbox::Model::buttonLabel);
    t.cairo_set_source_rgb(cr, 0, 0, 0);
    showText(t, cr, msgbox::Model::buttonLabel, button.x + (button.width - label.width) / 2,
             button.y + (button.height - label.height) / 2);
    t.cairo_destroy(cr);
    t.cairo_surface_flush(target);
    t.cairo_surface_destroy(target);
    wl_surface_attach(surface_, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, b->width, b->height);
    wl_surface_commit(surface_);
}

}  // namespace

// A box the compositor does not configure ends the program (toplevel.h): it never waits unseen.
std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model) {
    return std::make_unique<MessageBoxWindow>(model);
}

}  // namespace wayland
