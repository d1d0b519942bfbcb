// MessageBoxA for Wayland: a toplevel of its own, drawn with cairo and pango (text_library.h) into
// shared-memory buffers. It
// waits in the program's own loop, so the program's other windows and its timers keep running while it is
// open, as under Win32.
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <string>

#include "text.h"
#include "shm.h"
#include "text_library.h"
#include "toplevel.h"
#include "wayland.h"
#include "wayland_backend.h"

namespace wayland {
namespace {

// Sizes in surface units, near the system's own message box at 96 dots per inch.
constexpr int margin = 12;
constexpr int minimumWidth = 120;
constexpr int minimumButtonWidth = 75, minimumButtonHeight = 23;   // border included

const char fontName[] = "Sans 9";
const char buttonLabel[] = "OK";

struct Extent {
    int width = 0, height = 0;
};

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

class MessageBox final : Toplevel::Listener, InputSink {
public:
    MessageBox(const char *text, const char *caption);
    ~MessageBox();
    MessageBox(const MessageBox &) = delete;
    MessageBox &operator=(const MessageBox &) = delete;

    // Returns once the user has dismissed the box, which shows from its construction on.
    void run();

private:
    void configured(int width, int height) override;
    void closeRequested() override { dismissed_ = true; }
    void keyPressed(xkb_keysym_t key) override;
    void keyReleased(xkb_keysym_t key) override;
    void pointerButton(bool pressed, double x, double y) override;

    bool onButton(double x, double y) const {
        return x >= buttonX_ && y >= buttonY_ && x < buttonX_ + buttonWidth_ && y < buttonY_ + buttonHeight_;
    }
    void draw();

    std::string text_, caption_;
    int width_ = 0, height_ = 0;
    int buttonX_ = 0, buttonY_ = 0, buttonWidth_ = 0, buttonHeight_ = 0;   // border included
    int scale_ = 1;
    wl_surface *surface_ = nullptr;
    Toplevel *toplevel_ = nullptr;
    bool buttonHeld_ = false, spaceHeld_ = false, dismissed_ = false;
};

MessageBox::MessageBox(const char *text, const char *caption)
    : text_(text::utf8FromLatin1(text)), caption_(text::utf8FromLatin1(caption)) {
    // Layout: the text at the top left, the button centred below it, the box as small as they allow.
    const Extent textBlock = measure(text_);
    const Extent label = measure(buttonLabel);
    buttonWidth_ = std::max(minimumButtonWidth, label.width + 2 * margin);
    buttonHeight_ = std::max(minimumButtonHeight, label.height + 10);
    width_ = std::max({minimumWidth, textBlock.width + 2 * margin, buttonWidth_ + 2 * margin});
    buttonX_ = (width_ - buttonWidth_) / 2;
    buttonY_ = margin + textBlock.height + margin;
    height_ = buttonY_ + buttonHeight_ + margin;

    Globals &g = globals();
    scale_ = g.scale;
    surface_ = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(surface_, scale_);
    addInputSink(surface_, this);
    toplevel_ = new Toplevel(surface_, this, caption_.c_str(), width_, height_, true);
}

MessageBox::~MessageBox() {
    removeInputSink(surface_);
    delete toplevel_;
    wl_surface_destroy(surface_);
    flush();
}

void MessageBox::run() {
    runLoopUntil([this] { return dismissed_; });
}

void MessageBox::configured(int, int) {
    setOpaque(surface_, width_, height_);
    draw();
}

void MessageBox::draw() {
    if (!textLibrary()) {
        // Without text the box still shows, in the background colour, and still answers.
        attachBackground(surface_, width_ * scale_, height_ * scale_);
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
    // The form's button face, black text, and the system's blue around the default button.
    t.cairo_set_source_rgb(cr, 240 / 255.0, 240 / 255.0, 240 / 255.0);
    t.cairo_paint(cr);
    t.cairo_set_source_rgb(cr, 0, 0, 0);
    showText(t, cr, text_, margin, margin);
    t.cairo_rectangle(cr, buttonX_, buttonY_, buttonWidth_, buttonHeight_);
    t.cairo_set_source_rgb(cr, 0, 120 / 255.0, 215 / 255.0);
    t.cairo_fill(cr);
    t.cairo_rectangle(cr, buttonX_ + 1, buttonY_ + 1, buttonWidth_ - 2, buttonHeight_ - 2);
    t.cairo_set_source_rgb(cr, 225 / 255.0, 225 / 255.0, 225 / 255.0);
    t.cairo_fill(cr);
    const Extent label = measure(buttonLabel);
    t.cairo_set_source_rgb(cr, 0, 0, 0);
    showText(t, cr, buttonLabel, buttonX_ + (buttonWidth_ - label.width) / 2, buttonY_ + (buttonHeight_ - label.height) / 2);
    t.cairo_destroy(cr);
    t.cairo_surface_flush(target);
    t.cairo_surface_destroy(target);
    wl_surface_attach(surface_, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface_, 0, 0, b->width, b->height);
    wl_surface_commit(surface_);
}

// Return, keypad Enter and Escape answer at once, as Win32's dialog keys do; space and the mouse act like
// a push button: on release, after a press that began on it.
void MessageBox::keyPressed(xkb_keysym_t key) {
    if (key == XKB_KEY_Return || key == XKB_KEY_KP_Enter || key == XKB_KEY_Escape) dismissed_ = true;
    if (key == XKB_KEY_space) spaceHeld_ = true;
}

void MessageBox::keyReleased(xkb_keysym_t key) {
    if (key == XKB_KEY_space && spaceHeld_) dismissed_ = true;
}

void MessageBox::pointerButton(bool pressed, double x, double y) {
    if (pressed) {
        buttonHeld_ = onButton(x, y);
    } else if (buttonHeld_) {
        buttonHeld_ = false;
        if (onButton(x, y)) dismissed_ = true;
    }
}

}  // namespace

// Shows the text with one OK button and returns IDOK once the user has dismissed it. Only what the program
// uses: no owner window and the MB_OK style; a missing caption reads "Error", as on Win32.
int messageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    MessageBox box(text ? text : "", caption ? caption : "Error");
    box.run();
    return IDOK;
}

}  // namespace wayland
