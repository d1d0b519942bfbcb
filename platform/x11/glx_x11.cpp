// The X11 window system's OpenGL binding, GLX 1.3, for the Win32-style calls (wgl.cpp keeps their rules).
// The X server checks neither that a window's format is set once nor that a configuration suits the
// window; those rules are wgl.cpp's.
#include "glx_x11.h"

#include <cstdlib>
#include <cstring>

#include "glx_child_x11.h"
#include "glx_formats_x11.h"
#include "glx_library_x11.h"
#include "x11.h"

namespace x11 {

GLXFunctions glxFunctions;

bool loadGLX(std::string &why) { return BOXVIEW_LOAD_ONCE("libGLX.so.0", glxFunctions, BOXVIEW_GLX_FUNCTIONS, why); }

namespace {

// Asked when the OpenGL is chosen: whether GLX's library loads.
std::string whyUnusable() {
    std::string why;
    loadGLX(why);
    return why;
}

struct WindowVisual {
    int screen;
    VisualID visual;
    int width, height;
};

// Returns false when the X window no longer exists.
bool visualOf(Display *d, HWND window, WindowVisual &out) {
    XWindowAttributes attributes;
    beginErrorTrap();
    const Status got = XGetWindowAttributes(d, recordOf(window)->xid, &attributes);
    if (endErrorTrap() != Success || !got) return false;
    out = {XScreenNumberOfScreen(attributes.screen), XVisualIDFromVisual(attributes.visual), attributes.width,
           attributes.height};
    return true;
}

const platform::FormatSet &windowFormats(HWND window, bool doubleBufferedOnly) {
    static const platform::CandidateList none;
    Display *d = display();
    WindowVisual visual;
    // The window first: one that is gone needs no driver loaded.
    if (!visualOf(d, window, visual) || !hasGLX13(d)) return none;
    return windowFormatsOf(d, visual.screen, doubleBufferedOnly);
}

// A configuration of the window's own visual draws to the window itself, any other to a child.
bool prepareWindow(HWND handle, int format, std::string &why) {
    Display *d = display();
    WindowRecord *window = recordOf(handle);
    WindowVisual visual;
    if (!visualOf(d, window, visual)) {
        why = "the window is gone";
        return false;
    }
    const FormatList &configs = formatListOf(d, visual.screen);
    if (!configs.has(format)) {
        why = "the screen has no such format";
        return false;
    }
    int formatVisual = 0;
    glXGetFBConfigAttrib(d, configs[format], GLX_VISUAL_ID, &formatVisual);
    const bool ownVisual = static_cast<VisualID>(formatVisual) == visual.visual;
    if (!ownVisual && !createGLChild(d, window, configs[format], visual.width, visual.height)) {
        why = "cannot make a window of the format's visual in it";
        return false;
    }
    beginErrorTrap();
    const GLXWindow surface = glXCreateWindow(d, configs[format], ownVisual ? window->xid : window->child, nullptr);
    const int error = endErrorTrap();
    if (error != Success || !surface) {
        why = "glXCreateWindow: " + (error != Success ? errorName(error) : std::string("GLX returned none"));
        if (surface) {
            beginErrorTrap();
            glXDestroyWindow(d, surface);
            endErrorTrap();
        }
        destroyGLChild(window);
        return false;
    }
    window->glxWindow = surface;
    return true;
}

// A compatibility context (OpenGL 1.1 calls work), direct where the server allows.
void *createContext(HWND window, int format, std::string &why) {
    Display *d = display();
    WindowVisual visual;
    if (!visualOf(d, window, visual)) {
        why = "the window is gone";
        return nullptr;
    }
    const FormatList &formats = formatListOf(d, visual.screen);
    if (!formats.has(format)) {
        why = "the screen no longer has it";
        return nullptr;
    }
    beginErrorTrap();
    const GLXContext context = glXCreateNewContext(d, formats[format], GLX_RGBA_TYPE, nullptr, True);
    const int error = endErrorTrap();
    if (error == Success && context) return context;
    if (context) glXDestroyContext(d, context);
    why = error != Success ? errorName(error) : "GLX returned none";
    const char *indirect = std::getenv("LIBGL_ALWAYS_INDIRECT");
    if (indirect && *indirect && std::strcmp(indirect, "0") != 0)
        why += " (LIBGL_ALWAYS_INDIRECT is set: the X server may offer no indirect rendering)";
    return nullptr;
}

void destroyContext(void *context) { glXDestroyContext(display(), static_cast<GLXContext>(context)); }

// A window known to be gone gets no context: the driver would ask the server for its size, and Mesa's
// software rasteriser goes on with a garbage size when the window has gone.
bool makeCurrent(HWND window, void *context, std::string &why) {
    Display *d = display();
    if (window && windowDestroyed(recordOf(window)->xid)) {
        why = "the window is gone";
        return false;
    }
    const GLXDrawable drawable = window ? recordOf(window)->glxWindow : None;
    beginErrorTrap();
    const Bool made = glXMakeContextCurrent(d, drawable, drawable, static_cast<GLXContext>(context));
    const int error = endErrorTrap();
    if (error == Success && made) return true;
    why = error != Success ? errorName(error) : "GLX refused";
    return false;
}

// Nothing is presented to a window known to be gone (see makeCurrent). A swap GLX refuses comes back as an
// X error, which the connection's error handler reports.
bool swapBuffers(HWND window, std::string &why) {
    if (windowDestroyed(recordOf(window)->xid)) {
        why = "the window is gone";
        return false;
    }
    glXSwapBuffers(display(), recordOf(window)->glxWindow);
    return true;
}

bool windowGone(HWND window) { return windowDestroyed(recordOf(window)->xid); }

}  // namespace

const backend::GLSystem glx = {"GLX",       windowFormats, prepareWindow, createContext, destroyContext,
                               makeCurrent, swapBuffers,   windowGone,    whyUnusable};

void destroyGLXWindow(WindowRecord *window) {
    if (window->glxWindow) {
        beginErrorTrap();
        glXDestroyWindow(display(), window->glxWindow);
        endErrorTrap();
        window->glxWindow = 0;
    }
    destroyGLChild(window);
}

}  // namespace x11
