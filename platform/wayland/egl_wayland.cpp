// The Wayland window system's OpenGL binding, EGL, for the Win32-style calls (wgl.cpp keeps their rules).
//
// Pixel formats are the display's EGL configurations, numbered from 1 in the order eglGetConfigs lists
// them. A window can take those that draw to windows with desktop OpenGL in RGB of 8 bits a channel: the
// output's own depth, as an X screen's visuals and a Windows desktop's accelerated formats are. Mesa also
// offers 5-6-5 and 10-10-10 configurations; left in, 5-6-5 would be "closest" to a 16-bit request and
// quantize the picture.
#include "wayland.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "closest_format.h"
#include "report.h"

namespace wayland {
namespace {

struct EglErrorName {
    EGLint code;
    const char *name;
};

#define BOXVIEW_EGL_ERROR(code) {code, #code},
const EglErrorName eglErrorNames[] = {
    BOXVIEW_EGL_ERROR(EGL_BAD_ACCESS) BOXVIEW_EGL_ERROR(EGL_BAD_ALLOC) BOXVIEW_EGL_ERROR(EGL_BAD_ATTRIBUTE)
        BOXVIEW_EGL_ERROR(EGL_BAD_CONFIG) BOXVIEW_EGL_ERROR(EGL_BAD_CONTEXT) BOXVIEW_EGL_ERROR(EGL_BAD_DISPLAY)
            BOXVIEW_EGL_ERROR(EGL_BAD_MATCH) BOXVIEW_EGL_ERROR(EGL_BAD_NATIVE_WINDOW)
                BOXVIEW_EGL_ERROR(EGL_BAD_PARAMETER) BOXVIEW_EGL_ERROR(EGL_BAD_SURFACE)
                    BOXVIEW_EGL_ERROR(EGL_CONTEXT_LOST) BOXVIEW_EGL_ERROR(EGL_NOT_INITIALIZED)};
#undef BOXVIEW_EGL_ERROR

// "EGL_BAD_MATCH (0x3009)", and the like.
std::string eglErrorText() {
    const EGLint error = eglGetError();
    const char *name = "EGL error";
    for (const EglErrorName &known : eglErrorNames)
        if (known.code == error) name = known.name;
    char text[48];
    std::snprintf(text, sizeof text, "%s (0x%x)", name, static_cast<unsigned>(error));
    return text;
}

// The display's configurations, and the formats a window can take among them, read once. Without a
// driver (or without EGL for this compositor) there are none, ChoosePixelFormat finds nothing, and the
// reason is said here.
struct Configs {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> all;
    platform::CandidateList forWindows;
};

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

Configs &configs() {
    static Configs c;
    static bool read = false;
    if (read) return c;
    read = true;
    const auto none = [](const std::string &why) -> Configs & {
        platform::reportError("EGL", "no pixel formats: %s", why.c_str());
        return c;
    };
    EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, globals().display, nullptr);
    if (d == EGL_NO_DISPLAY) return none("eglGetPlatformDisplay: " + eglErrorText());
    if (!eglInitialize(d, nullptr, nullptr)) return none("eglInitialize: " + eglErrorText());
    EGLint count = 0;
    if (!eglGetConfigs(d, nullptr, 0, &count)) return none("eglGetConfigs: " + eglErrorText());
    c.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && !eglGetConfigs(d, c.all.data(), count, &count)) return none("eglGetConfigs: " + eglErrorText());
    c.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    c.display = d;
    for (std::size_t i = 0; i < c.all.size(); ++i) {
        platform::FormatCandidate candidate;
        if (windowCanTake(d, c.all[i], static_cast<int>(i) + 1, candidate)) c.forWindows.add(candidate);
    }
    if (c.forWindows.size() == 0)
        return none("none of the display's " + std::to_string(c.all.size()) +
                    " configurations draws desktop OpenGL to a window in RGB of 8 bits a channel");
    return c;
}

EGLConfig configOf(int format) { return configs().all[static_cast<std::size_t>(format - 1)]; }

// Every format a window can take has a back buffer: the list is the same either way.
const platform::FormatSet &windowFormats(HWND, bool) { return configs().forWindows; }

constexpr auto recordOf = ::recordOf<WindowRecord>;

bool prepareWindow(HWND handle, int format, std::string &why) {
    WindowRecord *window = recordOf(handle);
    wl_egl_window *native = wl_egl_window_create(window->surface, window->width, window->height);
    if (!native) {
        why = "wl_egl_window_create refuses a " + std::to_string(window->width) + "x" + std::to_string(window->height) +
              " window";
        return false;
    }
    const EGLSurface surface = eglCreatePlatformWindowSurface(configs().display, configOf(format), native, nullptr);
    if (surface == EGL_NO_SURFACE) {
        why = "eglCreatePlatformWindowSurface: " + eglErrorText();
        wl_egl_window_destroy(native);
        return false;
    }
    window->eglWindow = native;
    window->eglSurface = surface;
    return true;
}

// A desktop OpenGL context of the default version, which Mesa gives as a compatibility profile: the
// OpenGL 1.1 calls work.
void *createContext(HWND, int format, std::string &why) {
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = "no desktop OpenGL: " + eglErrorText();
        return nullptr;
    }
    const EGLContext context = eglCreateContext(configs().display, configOf(format), EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) why = eglErrorText();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void destroyContext(void *context) { eglDestroyContext(configs().display, static_cast<EGLContext>(context)); }

// The context this thread made current, kept here rather than asked of EGL, so that the call stream holds
// only the program's calls and what they need.
thread_local EGLContext currentContext = EGL_NO_CONTEXT;

// Frames are paced by the program's timer, never by the compositor (swap interval 0): a hidden window gets
// no frame callbacks, and a swap that waited for one would stop the program. EGL clamps the interval to
// what the configuration allows rather than refusing it, so a refusal is worth a line.
bool makeCurrent(HWND handle, void *context, std::string &why) {
    const EGLDisplay d = configs().display;
    const EGLSurface surface = handle ? recordOf(handle)->eglSurface : EGL_NO_SURFACE;
    if (!eglMakeCurrent(d, surface, surface, static_cast<EGLContext>(context))) {
        why = eglErrorText();
        return false;
    }
    currentContext = context ? static_cast<EGLContext>(context) : EGL_NO_CONTEXT;
    if (context && !eglSwapInterval(d, 0))
        platform::reportError("EGL",
                              "cannot make swaps wait for nothing (eglSwapInterval 0: %s): while the window "
                              "is hidden, a swap may wait for the compositor",
                              eglErrorText().c_str());
    return true;
}

// EGL presents only a surface of the context current on the calling thread. With none current, nothing has
// been drawn to present, and Win32's swap succeeds: so does this one, without asking EGL.
bool swapBuffers(HWND window, std::string &why) {
    if (currentContext == EGL_NO_CONTEXT) return true;
    if (eglSwapBuffers(configs().display, recordOf(window)->eglSurface)) return true;
    why = eglErrorText();
    return false;
}

}  // namespace

const backend::GLSystem egl = {"EGL",          windowFormats, prepareWindow, createContext,
                               destroyContext, makeCurrent,   swapBuffers};

void resizeGLSurface(WindowRecord &window) {
    if (window.eglWindow) wl_egl_window_resize(window.eglWindow, window.width, window.height, 0, 0);
}

void destroyGLSurface(WindowRecord &window) {
    if (window.eglSurface != EGL_NO_SURFACE) eglDestroySurface(configs().display, window.eglSurface);
    if (window.eglWindow) wl_egl_window_destroy(window.eglWindow);
    window.eglSurface = EGL_NO_SURFACE;
    window.eglWindow = nullptr;
}

}  // namespace wayland
