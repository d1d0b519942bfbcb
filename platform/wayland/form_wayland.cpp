// A form's window on Wayland: a toplevel created hidden (configured, with no buffer), shown by its first
// buffer, sized by the compositor's configures and closed through it.
//
// The program counts in pixels; the compositor in surface units, which are pixels times the buffer scale.
// The buffer scale follows the outputs the window is on (surface_scale_wayland.h), so the picture is always sharp.
// When it changes, the window keeps its size on the screen, in surface units, and the form hears of its new
// size in pixels. Which output a window opens on is known only once it shows: the form's size is a guess
// until then (the outputs' largest scale), and the first frame waits, a bounded time, for the real one;
// if it differs, the form is sized for that output's resolution before it draws.
//
// The outer size is the client area plus the frame the program draws itself (libdecor); with the
// compositor's frame the client knows no frame, and the outer size is the client area.
#include <functional>
#include <memory>
#include <string>

#include "message_loop.h"
#include "report.h"
#include "surface_scale_wayland.h"
#include "toplevel_wayland.h"
#include "wayland.h"

namespace wayland {
namespace {

// The output's integer scale stands for the resolution: 96 dots per inch at scale 1, as desktops count.
int pixelsPerInchAt(int scale) { return 96 * scale; }

class FormWindow final : public backend::FormWindow, public Toplevel::Listener, public SurfaceScale::Listener {
public:
    FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);
    ~FormWindow() override;

    void show() override;
    void outerSize(int &width, int &height) const override;

private:
    void configured(int width, int height) override;
    void closeRequested() override { tellCloseRequested(); }
    void scaleChanged(int scale) override;
    // The first frame is drawn once the form has the size of the output the window is on.
    bool readyForFirstFrame() const override { return surfaceScale_->placed(); }
    void setSize(int width, int height, int scale);

    WindowRecord record_;
    const colours::Rgb background_;
    std::string caption_;
    std::function<void(int, int &, int &)> clientSizeAt_;
    int unitsWidth_, unitsHeight_;  // the client area in surface units
    std::unique_ptr<Toplevel> toplevel_;
    std::unique_ptr<SurfaceScale> surfaceScale_;
    bool shown_ = false;
};

FormWindow::FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params)
    : backend::FormWindow(form),
      background_(colours::rgbOf(params.color)),
      caption_(params.caption),
      clientSizeAt_(params.clientSizeAt) {
    Globals &g = globals();
    setHandle(&record_);
    record_.scale = g.scale;
    unitsWidth_ = params.clientWidth / g.scale;
    unitsHeight_ = params.clientHeight / g.scale;
    record_.width = unitsWidth_ * g.scale;
    record_.height = unitsHeight_ * g.scale;
    record_.surface = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(record_.surface, g.scale);
    surfaceScale_ = std::make_unique<SurfaceScale>(record_.surface, this, g.scale);
    toplevel_ = std::make_unique<Toplevel>(record_.surface, this, caption_.c_str(), unitsWidth_, unitsHeight_, false);
    // Without a configure the window can never show (its line is said): the program cannot go on.
    if (!toplevel_->configured()) platform::endProgram(1);
    sizeKnownToTheForm();
}

FormWindow::~FormWindow() {
    destroyGLSurface(record_);
    toplevel_.reset();
    surfaceScale_.reset();
    wl_surface_destroy(record_.surface);
    flush();
}

void FormWindow::configured(int width, int height) { setSize(width, height, record_.scale); }

// The client area is now width x height surface units at this buffer scale.
void FormWindow::setSize(int width, int height, int scale) {
    wl_surface *surface = record_.surface;
    const int pixelWidth = width * scale, pixelHeight = height * scale;
    const bool resized = pixelWidth != record_.width || pixelHeight != record_.height;
    const bool rescaled = scale != record_.scale;
    unitsWidth_ = width;
    unitsHeight_ = height;
    record_.width = pixelWidth;
    record_.height = pixelHeight;
    record_.scale = scale;
    // The scale applies with the next commit, which brings a buffer of the new size: the next frame's, or
    // the background's.
    if (rescaled) wl_surface_set_buffer_scale(surface, scale);
    setOpaque(surface, width, height);
    if (resized && record_.eglSurface) resizeGLSurface(record_);  // the next frame brings the new size
    // At every size the client area shows the background when nothing draws with OpenGL (also after the
    // frame changed hands, which takes the buffer: toplevel_wayland.h).
    if (shown_ && !record_.eglSurface) {
        attachBackground(surface, pixelWidth, pixelHeight, background_);
        wl_surface_commit(surface);
    }
    // The frame may change without the content (fullscreen has none), so the form compares the outer size.
    sizeMayHaveChanged();
}

void FormWindow::scaleChanged(int scale) {
    if (!beforeFirstFrame() || !clientSizeAt_) {
        setSize(unitsWidth_, unitsHeight_, scale);
        return;
    }
    // Still before the first frame: the form takes the size it has at this output's resolution, as it would
    // have had, had its output been known from the start.
    int width = 0, height = 0;
    clientSizeAt_(pixelsPerInchAt(scale), width, height);
    toplevel_->resizeContent(width / scale, height / scale);
    setSize(width / scale, height / scale, scale);
}

void FormWindow::show() {
    if (shown_) return;
    shown_ = true;
    holdFirstFrame();
    // The background shows until the first frame: the window's first buffer maps it.
    attachBackground(record_.surface, record_.width, record_.height, background_);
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

backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params) {
    return new FormWindow(form, params);
}

// The outputs' largest scale is the first guess for a window: it opens on one of them.
int screenPixelsPerInch() { return pixelsPerInchAt(globals().scale); }

}  // namespace wayland
