/*
 * Turns an EGL display into numbered pixel formats, and creates, switches, presents and destroys
 * the contexts drawn with them. load() has to succeed first, as every EGL call here goes through
 * the pointers it fills. The result of readDisplay feeds windowFormats, and createContext turns a
 * format number from there back into a configuration. Its void pointer is a bare EGLContext or a
 * LayerContext, depending on Api::throughLayer, so the same Api must accompany it to makeCurrent
 * and destroyContext. makeCurrent records the thread's context, which swapBuffers consults.
 */
#include "egl_binding.h"

#include <algorithm>
#include <cstdio>

#include "gl/fixedgl.h"
#include "gl_trace.h"
#include "report.h"

namespace egl {

Functions functions;

bool load(std::string &why) { return BOXVIEW_LOAD_ONCE("libEGL.so.1", functions, BOXVIEW_EGL_FUNCTIONS, why); }

namespace {

struct ErrorName {
    EGLint code;
    const char *name;
};

// The # operator takes its argument unexpanded, so EGL_BAD_MATCH yields both its number and its
// own spelling: {0x3009, "EGL_BAD_MATCH"}.
#define BOXVIEW_EGL_ERROR(code) {code, #code},
const ErrorName errorNames[] = {
    BOXVIEW_EGL_ERROR(EGL_BAD_ACCESS) BOXVIEW_EGL_ERROR(EGL_BAD_ALLOC) BOXVIEW_EGL_ERROR(EGL_BAD_ATTRIBUTE)
        BOXVIEW_EGL_ERROR(EGL_BAD_CONFIG) BOXVIEW_EGL_ERROR(EGL_BAD_CONTEXT) BOXVIEW_EGL_ERROR(EGL_BAD_DISPLAY)
            BOXVIEW_EGL_ERROR(EGL_BAD_MATCH) BOXVIEW_EGL_ERROR(EGL_BAD_NATIVE_WINDOW)
                BOXVIEW_EGL_ERROR(EGL_BAD_PARAMETER) BOXVIEW_EGL_ERROR(EGL_BAD_SURFACE)
                    BOXVIEW_EGL_ERROR(EGL_CONTEXT_LOST) BOXVIEW_EGL_ERROR(EGL_NOT_INITIALIZED)};
#undef BOXVIEW_EGL_ERROR

// An OpenGL ES 2 context, and the layer's OpenGL 1.1 context over it.
struct LayerContext {
    EGLContext es;
    fixedgl::Context *gl;
};

// Handed to fixedgl::createContext, so that the layer looks its functions up by name through the
// loaded EGL library.
fixedgl::Proc loadES(const char *name) { return eglGetProcAddress(name); }

// The context this thread made current, kept here rather than asked of EGL, so that the call stream holds
// only the program's calls and what they need.
thread_local EGLContext currentContext = EGL_NO_CONTEXT;

// Null becomes EGL_NO_CONTEXT, so that releasing takes the same path as making current.
EGLContext esOf(void *context) { return context ? static_cast<LayerContext *>(context)->es : EGL_NO_CONTEXT; }

}  // namespace

// The two constants of each entry belong together: a configuration without the renderable bit
// cannot give a context of the bound API.
const Api desktop{EGL_OPENGL_API, EGL_OPENGL_BIT, "desktop OpenGL", false};
const Api es2{EGL_OPENGL_ES_API, EGL_OPENGL_ES2_BIT, "OpenGL ES 2", true};

// Reading the error also resets it, so call this once per failure and before any other EGL call. A
// code not in the table keeps the general name, as in "EGL error (0x3000)".
std::string errorText() {
    const EGLint error = eglGetError();
    const char *name = "EGL error";
    for (const ErrorName &known : errorNames)
        if (known.code == error) name = known.name;
    // The longest result, EGL_BAD_NATIVE_WINDOW with eight hex digits, takes 35 characters with
    // its terminator.
    char text[48];
    std::snprintf(text, sizeof text, "%s (0x%x)", name, static_cast<unsigned>(error));
    return text;
}

// A failed query leaves 0, which callers see as a missing bit or a size of zero.
EGLint Display::attribute(EGLConfig config, EGLint name) const {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, name, &value);
    return value;
}

Display readDisplay(EGLDisplay d) {
    Display read;
    // Every failure leaves through here with an empty list and with display still EGL_NO_DISPLAY,
    // since that field is set only at the end.
    const auto none = [&](const std::string &why) {
        read.why = why;
        read.all.clear();
        return read;
    };
    if (d == EGL_NO_DISPLAY) return none("eglGetPlatformDisplay: " + errorText());
    if (!eglInitialize(d, nullptr, nullptr)) return none("eglInitialize: " + errorText());
    EGLint count = 0;
    // Asked without an array, EGL only counts. The second call fills the array and may write
    // fewer, so the list is then cut to what was written; max keeps a negative count from becoming
    // a huge size.
    if (!eglGetConfigs(d, nullptr, 0, &count)) return none("eglGetConfigs: " + errorText());
    read.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0 && !eglGetConfigs(d, read.all.data(), count, &count)) return none("eglGetConfigs: " + errorText());
    read.all.resize(static_cast<std::size_t>(std::max(count, 0)));
    read.display = d;
    return read;
}

WindowFormats windowFormats(const Display &display, const Api &api, bool (*alsoTakes)(const Display &, EGLConfig)) {
    WindowFormats formats;
    // The number comes from the position among all configurations, not among those accepted. If
    // only the third of three passes, the list holds one format numbered 3, and configOf(3) gives
    // all[2] again.
    for (std::size_t i = 0; i < display.all.size(); ++i) {
        const EGLConfig config = display.all[i];
        const auto get = [&](EGLint name) { return display.attribute(config, name); };
        // alsoTakes is asked last, so it sees only configurations that passed the other tests.
        if (!(get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) || !(get(EGL_RENDERABLE_TYPE) & api.renderableBit) ||
            get(EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER || get(EGL_RED_SIZE) != 8 || get(EGL_GREEN_SIZE) != 8 ||
            get(EGL_BLUE_SIZE) != 8 || (alsoTakes && !alsoTakes(display, config)))
            continue;
        // EGL window surfaces always have a back buffer; EGL has no accumulation buffers.
        formats.list.add({static_cast<int>(i) + 1, true, true, true, 24, get(EGL_ALPHA_SIZE), get(EGL_DEPTH_SIZE),
                          get(EGL_STENCIL_SIZE), 0});
    }
    // The display's own failure goes first; otherwise it would be reported as none of 0
    // configurations being suitable.
    if (!display.why.empty())
        formats.why = display.why;
    else if (formats.list.size() == 0)
        formats.why = "none of the display's " + std::to_string(display.all.size()) + " configurations draws " +
                      api.named + " to a window in RGB of 8 bits a channel";
    return formats;
}

const platform::FormatSet &listed(const WindowFormats &formats) {
    if (!formats.why.empty() && !formats.reported) {
        formats.reported = true;
        platform::reportError("EGL", "no pixel formats: %s", formats.why.c_str());
    }
    return formats.list;
}

// The format must be a number from windowFormats for this same display, as configOf does not check
// its range. The caller owns the result until destroyContext.
void *createContext(const Display &display, const Api &api, int format, std::string &why) {
    if (!eglBindAPI(api.bound)) {
        why = std::string("no ") + (api.throughLayer ? "OpenGL ES" : "desktop OpenGL") + ": " + errorText();
        return nullptr;
    }
    // EGL creates a context of the API bound on this thread, hence the bind above. For OpenGL ES
    // the version must be named, because the default is 1.
    const EGLint version2[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLContext context = eglCreateContext(display.display, display.configOf(format), EGL_NO_CONTEXT,
                                                api.throughLayer ? version2 : nullptr);
    if (context == EGL_NO_CONTEXT) {
        why = errorText();
        return nullptr;
    }
    if (!api.throughLayer) return context;
    gltrace::startLayerTrace();
    if (gltrace::tracing()) gltrace::line("egl:createContext(es = " + gltrace::handle(context) + ")");
    return new LayerContext{context, fixedgl::createContext(loadES)};
}

void destroyContext(const Display &display, const Api &api, void *context) {
    if (!api.throughLayer) {
        eglDestroyContext(display.display, static_cast<EGLContext>(context));
        return;
    }
    auto *layered = static_cast<LayerContext *>(context);
    if (gltrace::tracing()) gltrace::line("egl:destroyContext(es = " + gltrace::handle(layered->es) + ")");
    // The layer's context goes first, while the ES context beneath it still exists.
    fixedgl::deleteContext(layered->gl);
    eglDestroyContext(display.display, layered->es);
    delete layered;
}

// Frames are paced by the program's timer, never by the window system (swap interval 0): a hidden
// Wayland window gets no frame callbacks, and a swap that waited for one would stop the program. EGL
// clamps the interval to what the configuration allows rather than refusing it, so a refusal is worth a
// line. The layer draws on the ES context current on this thread: both are made current, or released,
// together.
bool makeCurrent(const Display &display, const Api &api, EGLSurface surface, void *context, std::string &why) {
    const EGLContext made = api.throughLayer ? esOf(context) : static_cast<EGLContext>(context);
    const bool done = eglMakeCurrent(display.display, surface, surface, made);
    if (api.throughLayer && gltrace::tracing())
        gltrace::line("egl:makeCurrent(es = " + gltrace::handle(made) + ") = " + (done ? "true" : "false"));
    // On failure neither currentContext nor the layer's current context is changed.
    if (!done) {
        why = errorText();
        return false;
    }
    currentContext = made;
    // The interval belongs to the surface current on this thread and starts at 1 for a new one, so
    // it is set after each successful switch. A refusal is reported but does not fail the switch.
    if (made != EGL_NO_CONTEXT && !eglSwapInterval(display.display, 0))
        platform::reportError("EGL",
                              "cannot make swaps wait for nothing (eglSwapInterval 0: %s): while the window "
                              "is hidden, a swap may wait for the window system",
                              errorText().c_str());
    if (api.throughLayer) fixedgl::makeCurrent(context ? static_cast<LayerContext *>(context)->gl : nullptr);
    return true;
}

bool swapBuffers(const Display &display, const Api &api, EGLSurface surface, std::string &why) {
    if (api.throughLayer && gltrace::tracing())
        gltrace::line("egl:swapBuffers(es = " + gltrace::handle(currentContext) + ")");
    // The record is per thread: a swap on a thread that made nothing current does nothing and
    // succeeds. The trace line above is written even then.
    if (currentContext == EGL_NO_CONTEXT) return true;
    if (eglSwapBuffers(display.display, surface)) return true;
    why = errorText();
    return false;
}

}  // namespace egl
