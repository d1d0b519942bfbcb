// The Wayland window system's OpenGL bindings, EGL, for the Win32-style calls (wgl.cpp keeps their rules):
// desktop OpenGL, and OpenGL ES 2 with our OpenGL 1.1 layer over it where there is no desktop OpenGL. Only
// one of them is used in a run (choose_window_system.cpp); what they share with X11's is egl_binding.cpp.
#include "wayland.h"

#include <EGL/eglext.h>

#include <string>

#include "egl_binding.h"

namespace wayland {
namespace {

// The display's configurations, read once, after the connection (which loads EGL when Wayland was
// forced rather than probed).
const egl::Display &display() {
    static const egl::Display read = [] {
        wl_display *connection = globals().display;
        return egl::readDisplay(eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, connection, nullptr));
    }();
    return read;
}

template <const egl::Api &api>
const egl::WindowFormats &formats() {
    static const egl::WindowFormats read = egl::windowFormats(display(), api);
    return read;
}

// Every format a window can take has a back buffer: the list is the same either way.
template <const egl::Api &api>
const platform::FormatSet &windowFormats(HWND, bool) {
    return egl::listed(formats<api>());
}

// Asked when the OpenGL is chosen: what windowFormats would say, unsaid.
template <const egl::Api &api>
std::string whyUnusable() {
    return formats<api>().why;
}

constexpr auto recordOf = ::recordOf<WindowRecord>;

bool prepareWindow(HWND handle, int format, std::string &why) {
    WindowRecord *window = recordOf(handle);
    wl_egl_window *native = wl_egl_window_create(window->surface, window->width, window->height);
    if (!native) {
        why = "wl_egl_window_create refuses a " + std::to_string(window->width) + "x" + std::to_string(window->height) +
              " window";
        return false;
    }
    const EGLSurface surface =
        eglCreatePlatformWindowSurface(display().display, display().configOf(format), native, nullptr);
    if (surface == EGL_NO_SURFACE) {
        why = "eglCreatePlatformWindowSurface: " + egl::errorText();
        wl_egl_window_destroy(native);
        return false;
    }
    window->eglWindow = native;
    window->eglSurface = surface;
    return true;
}

template <const egl::Api &api>
void *createContext(HWND, int format, std::string &why) {
    return egl::createContext(display(), api, format, why);
}

template <const egl::Api &api>
void destroyContext(void *context) {
    egl::destroyContext(display(), api, context);
}

template <const egl::Api &api>
bool makeCurrent(HWND handle, void *context, std::string &why) {
    return egl::makeCurrent(display(), api, handle ? recordOf(handle)->eglSurface : EGL_NO_SURFACE, context, why);
}

template <const egl::Api &api>
bool swapBuffers(HWND window, std::string &why) {
    return egl::swapBuffers(display(), api, recordOf(window)->eglSurface, why);
}

template <const egl::Api &api>
constexpr backend::GLSystem binding = {"EGL",
                                       windowFormats<api>,
                                       prepareWindow,
                                       createContext<api>,
                                       destroyContext<api>,
                                       makeCurrent<api>,
                                       swapBuffers<api>,
                                       nullptr,
                                       whyUnusable<api>};

}  // namespace

const backend::GLSystem egl = binding<egl::desktop>, eglES = binding<egl::es2>;

void resizeGLSurface(WindowRecord &window) {
    if (window.eglWindow) wl_egl_window_resize(window.eglWindow, window.width, window.height, 0, 0);
}

void destroyGLSurface(WindowRecord &window) {
    if (window.eglSurface != EGL_NO_SURFACE) eglDestroySurface(display().display, window.eglSurface);
    if (window.eglWindow) wl_egl_window_destroy(window.eglWindow);
    window.eglSurface = EGL_NO_SURFACE;
    window.eglWindow = nullptr;
}

}  // namespace wayland
