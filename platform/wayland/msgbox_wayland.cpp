// The message box's window on Wayland: a toplevel of its own, drawn with cairo and pango (text_library_wayland.h)
// into shared-memory buffers. What it shows, where, and what dismisses it are the box's model
// (message_box.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "shm_wayland.h"
#include "text.h"
#include "text_library_wayland.h"
#include "toplevel_wayland.h"
#include "wayland.h"

namespace wayland {
namespace {

const char fontName[] = "Sans 9";

// The title bar the box draws where the compositor draws none: the caption on the left and a close button
// on the right, nothing else (a message box can be neither minimised nor maximised), as wide as the
// caption needs.
constexpr int titleHeight = 24, titleMargin = 8, closeWidth = 32, closeCross = 8;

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

void setSource(const TextLibrary &t, cairo_t *cr, colours::Rgb colour) {
    t.cairo_set_source_rgb(cr, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

// Sizes are in surface units; the buffers are drawn at the output's scale.
class MessageBoxWindow final : public msgbox::BoxWindow, public Toplevel::Listener, InputSink {
public:
    explicit MessageBoxWindow(msgbox::Model &model);
    ~MessageBoxWindow() override;
    // Whether the compositor took the box: otherwise it never shows, and its line is said (toplevel_wayland.h).
    bool opened() const { return toplevel_->configured(); }

private:
    void configured(int width, int height) override;
    void closeRequested() override { model_.closeRequested(); }
    void frameChanged() override;
    void keyPressed(xkb_keysym_t key) override { model_.keyPressed(key); }
    void keyReleased(xkb_keysym_t key) override { model_.keyReleased(key); }
    void pointerButton(bool pressed, double x, double y) override;
    void setFrame(bool ownTitleBar);
    msgbox::Rectangle closeButton() const { return {width_ - closeWidth, 0, closeWidth, titleHeight}; }
    void draw();
    void drawTitleBar(const TextLibrary &t, cairo_t *cr);

    msgbox::Model &model_;
    std::string text_, caption_;  // UTF-8
    const msgbox::Layout &layout_;
    int scale_ = 1;
    bool ownTitleBar_ = false;
    int width_ = 0, height_ = 0;  // the whole surface
    int bodyX_ = 0, bodyY_ = 0;   // where the model's layout starts in it
    bool closeHeld_ = false;
    wl_surface *surface_ = nullptr;
    Toplevel *toplevel_ = nullptr;
};

MessageBoxWindow::MessageBoxWindow(msgbox::Model &model)
    : model_(model),
      text_(text::utf8FromLatin1(model.text().c_str())),
      caption_(text::utf8FromLatin1(model.caption().c_str())),
      layout_(model.computeLayout(measure(text_), measure(msgbox::Model::buttonLabel))) {
    Globals &g = globals();
    scale_ = g.scale;
    setFrame(!g.decorations);
    surface_ = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(surface_, scale_);
    addInputSink(surface_, this);
    toplevel_ = new Toplevel(surface_, this, caption_.c_str(), width_, height_, true);
    if (opened() && ownTitleBar_ == toplevel_->framedByCompositor()) frameChanged();
}

MessageBoxWindow::~MessageBoxWindow() {
    removeInputSink(surface_);
    delete toplevel_;
    wl_surface_destroy(surface_);
    flush();
}

void MessageBoxWindow::setFrame(bool ownTitleBar) {
    ownTitleBar_ = ownTitleBar;
    width_ = layout_.width;
    height_ = layout_.height;
    if (ownTitleBar) {
        width_ = std::max(width_, titleMargin + measure(caption_).width + titleMargin + closeWidth);
        height_ += titleHeight;
    }
    bodyX_ = (width_ - layout_.width) / 2;
    bodyY_ = ownTitleBar ? titleHeight : 0;
}

// Called from the toplevel's constructor too, before toplevel_ is set: the constructor looks again.
void MessageBoxWindow::frameChanged() {
    if (!toplevel_) return;
    setFrame(!toplevel_->framedByCompositor());
    toplevel_->resizeContent(width_, height_);
    configured(width_, height_);
}

void MessageBoxWindow::configured(int, int) {
    setOpaque(surface_, width_, height_);
    draw();
}

void MessageBoxWindow::pointerButton(bool pressed, double x, double y) {
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (ownTitleBar_ && py < titleHeight) {
        // Like any button: a press and a release on it.
        if (pressed)
            closeHeld_ = closeButton().contains(px, py);
        else if (closeHeld_ && closeButton().contains(px, py))
            model_.closeRequested();
        return;
    }
    if (!pressed) closeHeld_ = false;
    model_.pointerButton(pressed, px - bodyX_, py - bodyY_);
}

void MessageBoxWindow::drawTitleBar(const TextLibrary &t, cairo_t *cr) {
    t.cairo_rectangle(cr, 0, 0, width_, titleHeight);
    t.cairo_set_source_rgb(cr, 1, 1, 1);
    t.cairo_fill(cr);
    t.cairo_set_source_rgb(cr, 0, 0, 0);
    showText(t, cr, caption_, titleMargin, (titleHeight - measure(caption_).height) / 2);
    const msgbox::Rectangle close = closeButton();
    const double left = close.x + (close.width - closeCross) / 2.0, top = (titleHeight - closeCross) / 2.0;
    t.cairo_set_line_width(cr, 1);
    t.cairo_move_to(cr, left, top);
    t.cairo_line_to(cr, left + closeCross, top + closeCross);
    t.cairo_move_to(cr, left + closeCross, top);
    t.cairo_line_to(cr, left, top + closeCross);
    t.cairo_stroke(cr);
}

void MessageBoxWindow::draw() {
    if (!textLibrary()) {
        // Without text the box still shows, in the background colour, and still answers.
        attachBackground(surface_, width_ * scale_, height_ * scale_, msgbox::look.face);
        wl_surface_commit(surface_);
        return;
    }
    const TextLibrary &t = *textLibrary();
    ShmBuffer *b = createShmBuffer(width_ * scale_, height_ * scale_);
    if (!b) return;
    cairo_surface_t *target = t.cairo_image_surface_create_for_data(reinterpret_cast<unsigned char *>(b->pixels),
                                                                    CAIRO_FORMAT_RGB24, b->width, b->height, b->stride);
    cairo_t *cr = t.cairo_create(target);
    t.cairo_scale(cr, scale_, scale_);
    const msgbox::Look &look = msgbox::look;
    setSource(t, cr, look.face);
    t.cairo_paint(cr);
    if (ownTitleBar_) drawTitleBar(t, cr);
    t.cairo_translate(cr, bodyX_, bodyY_);
    setSource(t, cr, look.text);
    showText(t, cr, text_, layout_.textX, layout_.textY);
    const msgbox::Rectangle &button = layout_.button;
    const int frame = look.defaultFrameWidth;
    t.cairo_rectangle(cr, button.x, button.y, button.width, button.height);
    setSource(t, cr, look.defaultFrame);
    t.cairo_fill(cr);
    t.cairo_rectangle(cr, button.x + frame, button.y + frame, button.width - 2 * frame, button.height - 2 * frame);
    setSource(t, cr, look.buttonFace);
    t.cairo_fill(cr);
    setSource(t, cr, look.text);
    showText(t, cr, msgbox::Model::buttonLabel, layout_.labelX, layout_.labelY);
    t.cairo_destroy(cr);
    t.cairo_surface_flush(target);
    t.cairo_surface_destroy(target);
    wl_surface_attach(surface_, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, b->width, b->height);
    wl_surface_commit(surface_);
}

}  // namespace

// A box the compositor does not configure is not waited for unseen: the caller hears that it cannot be shown.
std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model) {
    auto window = std::make_unique<MessageBoxWindow>(model);
    if (!window->opened()) return nullptr;
    return window;
}

}  // namespace wayland
