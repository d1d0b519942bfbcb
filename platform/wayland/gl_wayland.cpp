// Device contexts, pixel formats and rendering contexts over EGL, with the Win32 rules the program relies
// on: a format is set once per window, and a context is made current only on a window of its format.
//
// Pixel formats are the display's EGL configurations, numbered from 1 in the order eglGetConfigs lists
// them. A window can take those that draw to windows with desktop OpenGL in RGB of 8 bits a channel: the
// output's own depth, as an X screen's visuals and a Windows desktop's accelerated formats are. Mesa also
// offers 5-6-5 and 10-10-10 configurations; left in, 5-6-5 would be "closest" to a 16-bit request and
// quantize the picture.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <vector>

#include "closest_format.h"
#include "wayland.h"
#include "wayland_backend.h"

namespace wayland {
namespace {

struct DeviceContext : HDC__ {
    explicit DeviceContext(HWND w) { window = w; }
};

struct ContextRecord : HGLRC__ {
    ContextRecord(EGLContext c, int format) : context(c) { pixelFormat = format; }
    EGLContext context;
};

// The display's configurations, read once. Without a driver (or without EGL for this compositor) there
// are none, and ChoosePixelFormat finds nothing.
struct Configs {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> all;
};

Configs &configs() {
    static Configs c;
    static bool read = false;
    if (read) return c;
    read = true;
    EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, globals().display, nullptr);
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return c;
    EGLint count = 0;
    if (!eglGetConfigs(d, nullptr, 0, &count) || count <= 0) return c;
    c.all.resize(static_cast<std::size_t>(count));
    if (!eglGetConfigs(d, c.all.data(), count, &count)) count = 0;
    c.all.resize(static_cast<std::size_t>(count));
    c.display = d;
    return c;
}

EGLint attribute(EGLDisplay d, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(d, config, name, &value);
    return value;
}

// Whether a window can take the configuration, and what the closest-match rule compares in it.
bool windowCanTake(EGLDisplay d, EGLConfig config, int format, platform::FormatCandidate &out) {
    const auto get = [&](EGLint name) { return attribute(d, config, name); };
    if (!(get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) || !(get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
        get(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || get(EGL_RED_SIZE) != 8 || get(EGL_GREEN_SIZE) != 8 ||
        get(EGL_BLUE_SIZE) != 8)
        return false;
    // EGL window surfaces always have a back buffer; EGL has no accumulation buffers.
    out = {format, true, true, true, 24, get(EGL_ALPHA_SIZE), get(EGL_DEPTH_SIZE), get(EGL_STENCIL_SIZE), 0};
    return true;
}

bool windowCanTake(int format) {
    Configs &c = configs();
    platform::FormatCandidate unused;
    return format >= 1 && format <= static_cast<int>(c.all.size()) &&
           windowCanTake(c.display, c.all[static_cast<std::size_t>(format - 1)], format, unused);
}

WindowRecord *recordOf(HWND window) { return static_cast<WindowRecord *>(window); }

// The context this thread made current, kept here rather than asked of EGL, so that the program's call
// stream holds the calls it made and no queries of the layer's own.
EGLContext current = EGL_NO_CONTEXT;

}  // namespace

void resizeGLSurface(WindowRecord &window) {
    if (window.eglWindow) wl_egl_window_resize(window.eglWindow, window.width, window.height, 0, 0);
}

void destroyGLSurface(WindowRecord &window) {
    if (window.eglSurface != EGL_NO_SURFACE) eglDestroySurface(configs().display, window.eglSurface);
    if (window.eglWindow) wl_egl_window_destroy(window.eglWindow);
    window.eglSurface = EGL_NO_SURFACE;
    window.eglWindow = nullptr;
}

HDC getDC(HWND window) { return window ? new DeviceContext(window) : nullptr; }

// Returns 1 when the context was released, 0 when it is not one of this window's.
int releaseDC(HWND window, HDC dc) {
    if (!dc || dc->window != window) return 0;
    delete static_cast<DeviceContext *>(dc);
    return 1;
}

int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    if (!dc || !request) return 0;
    Configs &c = configs();
    std::vector<platform::FormatCandidate> candidates;
    for (std::size_t i = 0; i < c.all.size(); ++i) {
        platform::FormatCandidate candidate;
        if (windowCanTake(c.display, c.all[i], static_cast<int>(i) + 1, candidate)) candidates.push_back(candidate);
    }
    const platform::FormatRequest wanted{(request->dwFlags & PFD_DRAW_TO_WINDOW) != 0,
                                         request->iPixelType == PFD_TYPE_RGBA,
                                         (request->dwFlags & PFD_DOUBLEBUFFER) != 0,
                                         request->cColorBits,
                                         request->cAlphaBits,
                                         request->cDepthBits,
                                         request->cStencilBits,
                                         request->cAccumBits};
    const int best = platform::closestFormat(candidates, wanted);
    return best < 0 ? 0 : candidates[static_cast<std::size_t>(best)].format;
}

// The descriptor only matters to metafiles on Win32; the format number decides.
BOOL setPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *) {
    if (!dc) return FALSE;
    WindowRecord *window = recordOf(dc->window);
    if (window->pixelFormat) return window->pixelFormat == format;   // set once: only the same again
    if (!windowCanTake(format)) return FALSE;
    Configs &c = configs();
    wl_egl_window *native = wl_egl_window_create(window->surface, window->width, window->height);
    if (!native) return FALSE;
    const EGLSurface surface =
        eglCreatePlatformWindowSurface(c.display, c.all[static_cast<std::size_t>(format - 1)], native, nullptr);
    if (surface == EGL_NO_SURFACE) {
        wl_egl_window_destroy(native);
        return FALSE;
    }
    window->eglWindow = native;
    window->eglSurface = surface;
    window->pixelFormat = format;
    return TRUE;
}

// Frames are paced by the program's timer, never by the compositor (swap interval 0): a hidden window gets
// no frame callbacks and must not block here.
BOOL swapBuffers(HDC dc) {
    if (!dc) return FALSE;
    WindowRecord *window = recordOf(dc->window);
    if (window->eglSurface == EGL_NO_SURFACE) return FALSE;
    return eglSwapBuffers(configs().display, window->eglSurface);
}

// A desktop OpenGL context of the default version, which Mesa gives as a compatibility profile: the
// OpenGL 1.1 calls work.
HGLRC wglCreateContext(HDC dc) {
    if (!dc || !dc->window->pixelFormat) return nullptr;
    Configs &c = configs();
    if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
    const int format = dc->window->pixelFormat;
    const EGLContext context =
        eglCreateContext(c.display, c.all[static_cast<std::size_t>(format - 1)], EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) return nullptr;
    return new ContextRecord(context, format);
}

// With no context, whatever is current stops being current and the device context is not looked at.
BOOL wglMakeCurrent(HDC dc, HGLRC rc) {
    Configs &c = configs();
    if (!rc) {
        if (current == EGL_NO_CONTEXT) return TRUE;
        current = EGL_NO_CONTEXT;
        return eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (!dc) return FALSE;
    WindowRecord *window = recordOf(dc->window);
    if (window->eglSurface == EGL_NO_SURFACE || window->pixelFormat != rc->pixelFormat) return FALSE;
    auto *record = static_cast<ContextRecord *>(rc);
    if (!eglMakeCurrent(c.display, window->eglSurface, window->eglSurface, record->context)) return FALSE;
    current = record->context;
    eglSwapInterval(c.display, 0);
    return TRUE;
}

// Win32 first makes the context not current when it is this thread's current one.
BOOL wglDeleteContext(HGLRC rc) {
    if (!rc) return FALSE;
    Configs &c = configs();
    auto *record = static_cast<ContextRecord *>(rc);
    if (current == record->context) {
        current = EGL_NO_CONTEXT;
        eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(c.display, record->context);
    delete record;
    return TRUE;
}

}  // namespace wayland
