// A form's window on Wayland: a toplevel created hidden (configured, with no buffer), shown by its first
// buffer, sized by the compositor's configures and closed through it.
//
// The program counts in pixels; the compositor in surface units, which are pixels times the output's
// integer scale. The buffer scale is set to match so the picture is sharp.
//
// The outer size is the client area plus the frame the program draws itself (libdecor); with the
// compositor's frame the client knows no frame, and the outer size is the client area.
#include <memory>
#include <string>

#include "toplevel.h"
#include "wayland.h"

namespace wayland {
namespace {

class FormWindow final : public backend::FormWindow, public Toplevel::Listener {
public:
    FormWindow(TForm *form, const backend::FormWindowParams &params);
    ~FormWindow() override;

    void show() override;
    void outerSize(int &width, int &height) const override;

private:
    void configured(int width, int height) override;
    void closeRequested() override { tellCloseRequested(); }

    WindowRecord record_;
    std::string caption_;
    std::unique_ptr<Toplevel> toplevel_;
    bool shown_ = false;
};

FormWindow::FormWindow(TForm *form, const backend::FormWindowParams &params)
    : backend::FormWindow(form), caption_(params.caption) {
    Globals &g = globals();
    setHandle(&record_);
    record_.scale = g.scale;
    record_.width = params.clientWidth;
    record_.height = params.clientHeight;
    record_.surface = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(record_.surface, g.scale);
    toplevel_ = std::make_unique<Toplevel>(record_.surface, this, caption_.c_str(), params.clientWidth / g.scale,
                                           params.clientHeight / g.scale, false);
    sizeKnownToTheForm();
}

FormWindow::~FormWindow() {
    destroyGLSurface(record_);
    toplevel_.reset();
    wl_surface_destroy(record_.surface);
    flush();
}

void FormWindow::configured(int width, int height) {
    wl_surface *surface = record_.surface;
    const int pixelWidth = width * record_.scale, pixelHeight = height * record_.scale;
    const bool resized = pixelWidth != record_.width || pixelHeight != record_.height;
    record_.width = pixelWidth;
    record_.height = pixelHeight;
    setOpaque(surface, width, height);
    if (resized && record_.eglSurface) resizeGLSurface(record_);   // the next frame brings the new size
    // At every size the client area shows the background when nothing draws with OpenGL.
    if (shown_ && resized && !record_.eglSurface) {
        attachBackground(surface, pixelWidth, pixelHeight);
        wl_surface_commit(surface);
    }
    // The frame may change without the content (fullscreen has none), so the form compares the outer size.
    sizeMayHaveChanged();
}

void FormWindow::show() {
    if (shown_) return;
    shown_ = true;
    // The background shows until the first frame: the window's first buffer maps it.
    attachBackground(record_.surface, record_.width, record_.height);
    wl_surface_commit(record_.surface);
    flush();
}

void FormWindow::outerSize(int &width, int &height) const {
    int frameWidth = 0, frameHeight = 0;
    toplevel_->frameSize(frameWidth, frameHeight);
    width = record_.width + frameWidth * record_.scale;
    height = record_.height + frameHeight * record_.scale;
}

}  // namespace

backend::FormWindow *createFormWindow(TForm *form, const backend::FormWindowParams &params) {
    return new FormWindow(form, params);
}

// The output's integer scale stands for the resolution: 96 dots per inch at scale 1, as desktops count.
int screenPixelsPerInch() { return 96 * globals().scale; }

}  // namespace wayland
