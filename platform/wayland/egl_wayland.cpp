// The Wayland window system's OpenGL bindings, EGL, for the Win32-style calls (wgl.cpp keeps their rules):
// desktop OpenGL, and OpenGL ES 2 with our OpenGL 1.1 layer over it (platform/web/gl) where there is no
// desktop OpenGL. Only one of them is used in a run (choose_window_system.cpp).
//
// Pixel formats are the display's EGL configurations, numbered from 1 in the order eglGetConfigs lists
// them. A window can take those that draw to windows with the binding's OpenGL in RGB of 8 bits a channel:
// the output's own depth, as an X screen's visuals and a Windows desktop's accelerated formats are. Mesa
// also offers 5-6-5 and 10-10-10 configurations; left in, 5-6-5 would be "closest" to a 16-bit request and
// quantize the picture.
#include "wayland.h"

#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "closest_format.h"
#include "gl/fixedgl.h"
#include "gl_trace.h"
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

// The display's configurations, read once, and why there are none. Without a driver (or without EGL for
// this compositor) there are none.
struct Configs {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> all;
    std::string why;
};

// What each binding draws with.
struct Api {
    EGLint renderableBit;  // in EGL_RENDERABLE_TYPE
    const char *named;     // in the line that says no configuration draws it
};
const Api desktop{EGL_OPENGL_BIT, "desktop OpenGL"}, gles{EGL_OPENGL_ES2_BIT, "OpenGL ES 2"};

EGLint attribute(EGLDisplay d, EGLConfig config, EGLint name) {
    EGLint value = 0;
    eglGetConfigAttrib(d, config, name, &value);
    return value;
}

// Whether a window can take the configuration with the API, and what the closest-match rule compares in it.
bool windowCanTake(EGLDisplay d, EGLConfig config, const Api &api, int format, platform::FormatCandidate &out) {
    const auto get = [&](EGLint name) { return attribute(d, config, name); };
    if (!(get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) || !(get(EGL_RENDERABLE_TYPE) & api.renderableBit) ||
        get(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || get(EGL_RED_SIZE) != 8 || get(EGL_GREEN_SIZE) != 8 ||
        get(EGL_BLUE_SIZE) != 8)
        return false;
    // EGL window surfaces always have a back buffer; EGL has no accumulation buffers.
    out = {format, true, true, true, 24, get(EGL_ALPHA_SIZE), get(EGL_DEPTH_SIZE), get(EGL_STENCIL_SIZE), 0};
    return true;
}

const Configs &configs() {
    static Configs c;
    static bool read = false;
    if (read) return c;
    read = true;
    const auto none = [](const std::string &why) -> Configs & {
        c.why = why;
        c.all.clear();
        return c;
    };
    // Connected first: that loads EGL too, when Wayland was forced rather than probed.
    wl_display *connection = globals().display;
    EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, connection, nullptr);
    if (d == EGL_NO_DISPLAY) return none("eglGetPlatformDisplay: " + eglErrorText());
    if (!eglInitialize(d, nullptr, nullptr)) return none("eglInitialize: " + eglErrorText());
    EGLint count = 0;
    if (!eglGetConfigs(d, nullptr, 0, &count)) return none("eglGetConfigs: " + eglErrorText());
    c.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && !eglGetConfigs(d, c.all.data(), count, &count)) return none("eglGetConfigs: " + eglErrorText());
    c.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    c.display = d;
    return c;
}

// The formats a window can take with the API, and why there are none.
struct WindowFormats {
    platform::CandidateList list;
    std::string why;
};

template <const Api &api>
const WindowFormats &formatsFor() {
    static WindowFormats formats;
    static bool read = false;
    if (read) return formats;
    read = true;
    const Configs &c = configs();
    for (std::size_t i = 0; i < c.all.size(); ++i) {
        platform::FormatCandidate candidate;
        if (windowCanTake(c.display, c.all[i], api, static_cast<int>(i) + 1, candidate)) formats.list.add(candidate);
    }
    if (!c.why.empty())
        formats.why = c.why;
    else if (formats.list.size() == 0)
        formats.why = "none of the display's " + std::to_string(c.all.size()) + " configurations draws " + api.named +
                      " to a window in RGB of 8 bits a channel";
    return formats;
}

// Every format a window can take has a back buffer: the list is the same either way. With none, the reason
// is said once (the program's own message says only that no format was found).
template <const Api &api>
const platform::FormatSet &windowFormats(HWND, bool) {
    const WindowFormats &formats = formatsFor<api>();
    static bool reported = false;
    if (!formats.why.empty() && !reported) {
        reported = true;
        platform::reportError("EGL", "no pixel formats: %s", formats.why.c_str());
    }
    return formats.list;
}

// Asked when the OpenGL is chosen: what windowFormats would say, unsaid.
template <const Api &api>
std::string whyUnusable() {
    return formatsFor<api>().why;
}

EGLConfig configOf(int format) { return configs().all[static_cast<std::size_t>(format - 1)]; }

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

// An OpenGL ES 2 context, and the layer's OpenGL 1.1 context over it.
struct LayerContext {
    EGLContext es;
    fixedgl::Context *gl;
};

fixedgl::Proc loadES(const char *name) { return eglGetProcAddress(name); }

void *createLayerContext(HWND, int format, std::string &why) {
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "no OpenGL ES: " + eglErrorText();
        return nullptr;
    }
    const EGLint version2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext context = eglCreateContext(configs().display, configOf(format), EGL_NO_CONTEXT, version2);
    if (context == EGL_NO_CONTEXT) {
        why = eglErrorText();
        return nullptr;
    }
    gltrace::startLayerTrace();
    if (gltrace::tracing()) gltrace::line("egl:createContext(es = " + gltrace::handle(context) + ")");
    return new LayerContext{context, fixedgl::createContext(loadES)};
}

void destroyContext(void *context) { eglDestroyContext(configs().display, static_cast<EGLContext>(context)); }

void destroyLayerContext(void *native) {
    auto *context = static_cast<LayerContext *>(native);
    if (gltrace::tracing()) gltrace::line("egl:destroyContext(es = " + gltrace::handle(context->es) + ")");
    fixedgl::deleteContext(context->gl);
    destroyContext(context->es);
    delete context;
}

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

// The layer draws on the ES context current on this thread: both are made current, or released, together.
bool makeLayerCurrent(HWND handle, void *native, std::string &why) {
    auto *context = static_cast<LayerContext *>(native);
    const EGLContext es = context ? context->es : EGL_NO_CONTEXT;
    const bool made = makeCurrent(handle, es, why);
    if (gltrace::tracing())
        gltrace::line("egl:makeCurrent(es = " + gltrace::handle(es) + ") = " + (made ? "true" : "false"));
    if (made) fixedgl::makeCurrent(context ? context->gl : nullptr);
    return made;
}

// EGL presents only a surface of the context current on the calling thread. With none current, nothing has
// been drawn to present, and Win32's swap succeeds: so does this one, without asking EGL.
bool swapBuffers(HWND window, std::string &why) {
    if (currentContext == EGL_NO_CONTEXT) return true;
    if (eglSwapBuffers(configs().display, recordOf(window)->eglSurface)) return true;
    why = eglErrorText();
    return false;
}

bool swapLayerBuffers(HWND window, std::string &why) {
    if (gltrace::tracing()) gltrace::line("egl:swapBuffers(es = " + gltrace::handle(currentContext) + ")");
    return swapBuffers(window, why);
}

}  // namespace

const backend::GLSystem egl = {
    "EGL",   windowFormats<desktop>, prepareWindow, createContext, destroyContext, makeCurrent, swapBuffers,
    nullptr, whyUnusable<desktop>};
const backend::GLSystem eglES = {"EGL",
                                 windowFormats<gles>,
                                 prepareWindow,
                                 createLayerContext,
                                 destroyLayerContext,
                                 makeLayerCurrent,
                                 swapLayerBuffers,
                                 nullptr,
                                 whyUnusable<gles>};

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
