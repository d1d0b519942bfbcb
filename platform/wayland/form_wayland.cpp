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
#include "wayland_backend.h"

namespace wayland {

struct FormWindow final : Toplevel::Listener, LoopClient {
    TForm *form = nullptr;
    WindowRecord handle;
    std::string caption;
    std::unique_ptr<Toplevel> toplevel;
    bool shown = false;
    bool sizeChanged = false;   // since the form last heard of it

    void configured(int width, int height) override;
    void closeRequested() override { form->CloseRequested(); }
    void queueDrained() override;
};

void FormWindow::configured(int width, int height) {
    wl_surface *surface = handle.surface;
    const int pixelWidth = width * handle.scale, pixelHeight = height * handle.scale;
    const bool resized = pixelWidth != handle.width || pixelHeight != handle.height;
    handle.width = pixelWidth;
    handle.height = pixelHeight;
    setOpaque(surface, width, height);
    if (resized && handle.eglSurface) resizeGLSurface(handle);   // the next frame brings the new size
    // At every size the client area shows the background when nothing draws with OpenGL.
    if (shown && resized && !handle.eglSurface) {
        attachBackground(surface, pixelWidth, pixelHeight);
        wl_surface_commit(surface);
    }
    // The frame may change without the content (fullscreen has none), so the form compares the outer size.
    sizeChanged = true;
}

void FormWindow::queueDrained() {
    if (!sizeChanged) return;
    sizeChanged = false;
    form->WindowSizeChanged();
}

namespace {

FormWindow *formOf(backend::FormWindow *window) { return reinterpret_cast<FormWindow *>(window); }
const FormWindow *formOf(const backend::FormWindow *window) { return reinterpret_cast<const FormWindow *>(window); }

}  // namespace

backend::FormWindow *createFormWindow(TForm *form, const backend::FormWindowParams &params) {
    Globals &g = globals();
    auto *window = new FormWindow;
    window->form = form;
    window->caption = params.caption;
    window->handle.scale = g.scale;
    window->handle.width = params.clientWidth;
    window->handle.height = params.clientHeight;
    window->handle.surface = wl_compositor_create_surface(g.compositor);
    wl_surface_set_buffer_scale(window->handle.surface, g.scale);
    window->toplevel = std::make_unique<Toplevel>(window->handle.surface, window, window->caption.c_str(),
                                                  params.clientWidth / g.scale, params.clientHeight / g.scale, false);
    window->sizeChanged = false;   // the form reads its first size itself
    addLoopClient(window);
    return reinterpret_cast<backend::FormWindow *>(window);
}

void destroyFormWindow(backend::FormWindow *w) {
    FormWindow *window = formOf(w);
    removeLoopClient(window);
    destroyGLSurface(window->handle);
    window->toplevel.reset();
    wl_surface_destroy(window->handle.surface);
    flush();
    delete window;
}

HWND formWindowHandle(const backend::FormWindow *window) { return const_cast<WindowRecord *>(&formOf(window)->handle); }

void showFormWindow(backend::FormWindow *w) {
    FormWindow *window = formOf(w);
    if (window->shown) return;
    window->shown = true;
    // The background shows until the first frame: the window's first buffer maps it.
    attachBackground(window->handle.surface, window->handle.width, window->handle.height);
    wl_surface_commit(window->handle.surface);
    flush();
}

void outerSize(const backend::FormWindow *w, int &width, int &height) {
    const FormWindow *window = formOf(w);
    int frameWidth = 0, frameHeight = 0;
    window->toplevel->frameSize(frameWidth, frameHeight);
    width = window->handle.width + frameWidth * window->handle.scale;
    height = window->handle.height + frameHeight * window->handle.scale;
}

// The output's integer scale stands for the resolution: 96 dots per inch at scale 1, as desktops count.
int screenPixelsPerInch() { return 96 * globals().scale; }

}  // namespace wayland
