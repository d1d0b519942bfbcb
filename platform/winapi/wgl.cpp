// The Win32 rules of device contexts, pixel formats and rendering contexts, kept here once for every window
// system outside Windows, over the narrow OpenGL binding each one gives (gl_system.h):
//   - a window's pixel format is set once for its life: the same format again succeeds, any other fails;
//   - a context is made current only on a window of its own format;
//   - a context that is current is released before it is deleted;
//   - ChoosePixelFormat maps the descriptor onto the window's formats and takes the closest;
//   - what the system refuses (a format it cannot set on the window, a context it cannot make, make
//     current or release, a frame it cannot present) is said in one line on stderr, as the program does
//     not check these calls and its window would otherwise stay empty unexplained; what a tick would
//     repeat is said once. What fails on a window another client destroyed is not said: its form is
//     closing.
#include "wgl.h"

#include <cstddef>
#include <set>
#include <string>

#include "closest_format.h"
#include "gl_system.h"
#include "report.h"
#include "window_system.h"

namespace wgl {
namespace {

const backend::GLSystem &gl() { return *backend::windowSystem().gl; }

// The context this thread made current (each thread has its own, as on Win32), kept here rather than
// asked of the system, so that the program's call stream holds the calls it made and no queries of the
// layer's own.
thread_local HGLRC current = nullptr;

// A format the window lists that draws RGBA to windows, double-buffered or not.
bool windowTakes(HWND window, int format) {
    const platform::FormatRequest drawsRgbaToWindows{true, true, false, 0, 0, 0, 0, 0};
    for (const bool doubleBufferedOnly : {true, false}) {
        const auto &formats = gl().windowFormats(window, doubleBufferedOnly);
        for (std::size_t i = 0; i < formats.size(); ++i)
            if (formats.format(i) == format) return platform::qualifies(formats, i, drawsRgbaToWindows);
    }
    return false;
}

// Makes no context current; false, having said why, when the system refuses.
bool release() {
    std::string why;
    if (gl().makeCurrent(nullptr, nullptr, why)) return true;
    platform::reportError(gl().layer, "cannot release the current OpenGL context: %s", why.c_str());
    return false;
}

// After a failed wglMakeCurrent Win32 leaves no context current, whatever the system did half-way.
BOOL failedToMakeCurrent() {
    release();
    current = nullptr;
    return FALSE;
}

// A window another client destroyed is closing its form: a call that fails on it needs no line.
bool windowGone(HWND window) { return gl().windowGone && gl().windowGone(window); }

// The reason does not change from one call to the next: said once.
void reportNoContext(int format, const std::string &why) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    platform::reportError(gl().layer, "cannot create an OpenGL context for pixel format %d: %s", format, why.c_str());
}

// A swap fails each tick for as long as its reason lasts: each reason is said once.
void reportNoSwap(int format, const std::string &why) {
    static std::set<std::string> reported;
    if (!reported.insert(why).second) return;
    platform::reportError(gl().layer, "cannot present the frame of a window of pixel format %d: %s", format,
                          why.c_str());
}

}  // namespace

HDC getDC(HWND window) { return window ? new HDC__{window} : nullptr; }

// Returns 1 when the device context was released, 0 when it is not one of this window's.
int releaseDC(HWND window, HDC dc) {
    if (!dc || dc->window != window) return 0;
    delete dc;
    return 1;
}

// Window and RGBA support are required when the flags ask for them; double buffering is required when
// asked for, and single buffering is preferred otherwise. Flags the program never sets (bitmaps, GDI,
// stereo) are not looked at.
int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    if (!dc || !request) return 0;
    const bool doubleBuffered = (request->dwFlags & PFD_DOUBLEBUFFER) != 0;
    const auto &candidates = gl().windowFormats(dc->window, doubleBuffered);
    const platform::FormatRequest wanted{(request->dwFlags & PFD_DRAW_TO_WINDOW) != 0,
                                         request->iPixelType == PFD_TYPE_RGBA,
                                         doubleBuffered,
                                         request->cColorBits,
                                         request->cAlphaBits,
                                         request->cDepthBits,
                                         request->cStencilBits,
                                         request->cAccumBits};
    const int chosen = platform::closestFormat(candidates, wanted);
    return chosen < 0 ? 0 : candidates.format(static_cast<std::size_t>(chosen));
}

// The descriptor only matters to metafiles on Win32; the format number decides.
BOOL setPixelFormat(HDC dc, int format) {
    if (!dc) return FALSE;
    HWND window = dc->window;
    if (window->pixelFormat) return window->pixelFormat == format;  // set once: only the same again
    if (!windowTakes(window, format)) return FALSE;
    std::string why;
    if (!gl().prepareWindow(window, format, why)) {
        if (!windowGone(window))
            platform::reportError(gl().layer, "cannot set pixel format %d on the window: %s", format, why.c_str());
        return FALSE;
    }
    window->pixelFormat = format;
    return TRUE;
}

// Win32 swaps only windows that have a format.
BOOL swapBuffers(HDC dc) {
    if (!dc || !dc->window->pixelFormat) return FALSE;
    std::string why;
    if (gl().swapBuffers(dc->window, why)) return TRUE;
    if (!windowGone(dc->window)) reportNoSwap(dc->window->pixelFormat, why);
    return FALSE;
}

// A window without a format gets no context, as on Win32; the program's own message has said why.
HGLRC createContext(HDC dc) {
    if (!dc || !dc->window->pixelFormat) return nullptr;
    const int format = dc->window->pixelFormat;
    std::string why;
    void *native = gl().createContext(dc->window, format, why);
    if (!native) {
        if (!windowGone(dc->window)) reportNoContext(format, why);
        return nullptr;
    }
    return new HGLRC__{format, native};
}

// With no context, whatever is current stops being current and the device context is not looked at. A
// failure leaves no context current, as on Win32.
BOOL makeCurrent(HDC dc, HGLRC rc) {
    std::string why;
    if (!rc) {
        if (!current) return TRUE;
        if (!release()) return FALSE;
        current = nullptr;
        return TRUE;
    }
    if (!dc) return FALSE;
    HWND window = dc->window;
    if (window->pixelFormat != rc->pixelFormat) {
        platform::reportError(gl().layer,
                              "cannot make a context of pixel format %d current on a window of pixel format %d",
                              rc->pixelFormat, window->pixelFormat);
        return failedToMakeCurrent();
    }
    if (!gl().makeCurrent(window, rc->native, why)) {
        if (!windowGone(window))
            platform::reportError(gl().layer, "cannot make the OpenGL context of pixel format %d current: %s",
                                  rc->pixelFormat, why.c_str());
        return failedToMakeCurrent();
    }
    current = rc;
    return TRUE;
}

// Win32 first makes the context not current when it is this thread's current one.
BOOL deleteContext(HGLRC rc) {
    if (!rc) return FALSE;
    if (current == rc) {
        release();
        current = nullptr;
    }
    gl().destroyContext(rc->native);
    delete rc;
    return TRUE;
}

}  // namespace wgl

HDC GetDC(HWND window) { return wgl::getDC(window); }
int ReleaseDC(HWND window, HDC dc) { return wgl::releaseDC(window, dc); }
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) { return wgl::choosePixelFormat(dc, request); }
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *) { return wgl::setPixelFormat(dc, format); }
BOOL SwapBuffers(HDC dc) { return wgl::swapBuffers(dc); }
HGLRC wglCreateContext(HDC dc) { return wgl::createContext(dc); }
BOOL wglMakeCurrent(HDC dc, HGLRC context) { return wgl::makeCurrent(dc, context); }
BOOL wglDeleteContext(HGLRC context) { return wgl::deleteContext(context); }
