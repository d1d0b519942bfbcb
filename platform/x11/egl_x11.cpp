// The X11 window system's binding for OpenGL ES 2, EGL with our OpenGL 1.1 layer over it, for where there is
// no desktop OpenGL (desktop OpenGL is GLX's, glx_x11.cpp). What it shares with Wayland's is
// egl_binding.cpp; the Win32 rules over it are wgl.cpp's.
//
// A window takes the configurations of its own visual, which for the form's window is the screen's
// default one: EGL draws to the window itself, with no child window of another visual.
#include "egl_x11.h"

#include <string>

#include "egl_binding.h"
#include "x11.h"

#include <EGL/eglext.h>  // after EGL's own header, which egl_binding.h includes

namespace x11 {
namespace {

// The display's configurations, read once; without libEGL there are none, and it says why.
const egl::Display &eglDisplay() {
    static const egl::Display read = [] {
        egl::Display none;
        if (!egl::load(none.why)) return none;
        return egl::readDisplay(eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, display(), nullptr));
    }();
    return read;
}

bool ofTheDefaultVisual(const egl::Display &d, EGLConfig config) {
    Display *x = display();
    return static_cast<VisualID>(d.attribute(config, EGL_NATIVE_VISUAL_ID)) ==
           XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x)));
}

const egl::WindowFormats &formats() {
    static const egl::WindowFormats read = egl::windowFormats(eglDisplay(), egl::es2, ofTheDefaultVisual);
    return read;
}

// Every format a window can take has a back buffer: the list is the same either way.
const platform::FormatSet &windowFormats(HWND, bool) { return egl::listed(formats()); }

// Asked when the OpenGL is chosen: what windowFormats would say, unsaid.
std::string whyUnusable() { return formats().why; }

bool prepareWindow(HWND handle, int format, std::string &why) {
    WindowRecord *window = recordOf(handle);
    if (windowDestroyed(window->xid)) {
        why = "the window is gone";
        return false;
    }
    Window native = window->xid;
    const EGLSurface surface =
        eglCreatePlatformWindowSurface(eglDisplay().display, eglDisplay().configOf(format), &native, nullptr);
    if (surface == EGL_NO_SURFACE) {
        why = "eglCreatePlatformWindowSurface: " + egl::errorText();
        return false;
    }
    window->eglSurface = surface;
    return true;
}

void *createContext(HWND, int format, std::string &why) {
    return egl::createContext(eglDisplay(), egl::es2, format, why);
}

void destroyContext(void *context) { egl::destroyContext(eglDisplay(), egl::es2, context); }

// A window known to be gone gets no context and no frame, as on GLX (glx_x11.cpp).
bool makeCurrent(HWND handle, void *context, std::string &why) {
    if (handle && windowDestroyed(recordOf(handle)->xid)) {
        why = "the window is gone";
        return false;
    }
    const EGLSurface surface = handle ? recordOf(handle)->eglSurface : EGL_NO_SURFACE;
    return egl::makeCurrent(eglDisplay(), egl::es2, surface, context, why);
}

bool swapBuffers(HWND handle, std::string &why) {
    if (windowDestroyed(recordOf(handle)->xid)) {
        why = "the window is gone";
        return false;
    }
    return egl::swapBuffers(eglDisplay(), egl::es2, recordOf(handle)->eglSurface, why);
}

bool windowGone(HWND window) { return windowDestroyed(recordOf(window)->xid); }

}  // namespace

const backend::GLSystem eglES = {"EGL",       windowFormats, prepareWindow, createContext, destroyContext,
                                 makeCurrent, swapBuffers,   windowGone,    whyUnusable};

void destroyEGLSurface(WindowRecord *window) {
    if (!window->eglSurface) return;
    eglDestroySurface(eglDisplay().display, window->eglSurface);
    window->eglSurface = nullptr;
}

}  // namespace x11
