// Device contexts, pixel formats and rendering contexts over GLX 1.3, with the Win32 rules the program
// relies on. The X server checks neither that a window's format is set once nor that a configuration
// suits the window, so this layer keeps both rules itself.
//
// Pixel formats are the screen's GLXFBConfigs, numbered from 1 in the order glXGetFBConfigs lists them, so
// a number names the same configuration for the life of the display connection. An X window's visual is
// fixed when it is created and GLX draws to it only through configurations of that visual: those are the
// formats the window can take.
#include <GL/glx.h>

#include <cstdlib>
#include <tuple>
#include <utility>

#include "x11.h"

namespace x11 {
namespace {

// The client area is the whole X window.
struct DeviceContext : HDC__ {
    explicit DeviceContext(HWND w) { window = w; }
};

struct RenderingContext : HGLRC__ {
    RenderingContext(GLXContext c, int format) : context(c) { pixelFormat = format; }
    GLXContext context;
};

RenderingContext *contextOf(HGLRC rc) { return static_cast<RenderingContext *>(rc); }
WindowRecord *windowOf(HDC dc) { return recordOf(dc->window); }

// The screen's configurations, in the order that numbers the formats.
class FormatList {
public:
    FormatList(Display *d, int screen) : configs_(glXGetFBConfigs(d, screen, &count_)) {
        if (!configs_) count_ = 0;
    }
    ~FormatList() {
        if (configs_) XFree(configs_);
    }
    FormatList(const FormatList &) = delete;
    FormatList &operator=(const FormatList &) = delete;

    int count() const { return count_; }
    GLXFBConfig operator[](int format) const { return configs_[format - 1]; }

private:
    int count_ = 0;
    GLXFBConfig *configs_;
};

// What ChoosePixelFormat compares, read from one configuration.
struct FormatTraits {
    VisualID visual;
    bool drawsToWindow, rgba, doubleBuffered;
    int colourBits, alphaBits, depthBits, stencilBits, accumBits;
};

int attribute(Display *d, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(d, config, name, &value);
    return value;
}

FormatTraits traitsOf(Display *d, GLXFBConfig config) {
    const auto get = [&](int name) { return attribute(d, config, name); };
    return {static_cast<VisualID>(get(GLX_VISUAL_ID)),
            (get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) && get(GLX_X_RENDERABLE),
            (get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0,
            get(GLX_DOUBLEBUFFER) != 0,
            // Win32 counts the colour bits without alpha.
            get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE),
            get(GLX_ALPHA_SIZE),
            get(GLX_DEPTH_SIZE),
            get(GLX_STENCIL_SIZE),
            get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                get(GLX_ACCUM_ALPHA_SIZE)};
}

// GLXFBConfigs and glXCreateWindow arrived with GLX 1.3. Without the extension the answer is simply no.
bool hasGLX13(Display *d) {
    int errorBase = 0, eventBase = 0, major = 0, minor = 0;
    return glXQueryExtension(d, &errorBase, &eventBase) && glXQueryVersion(d, &major, &minor) &&
           (major > 1 || (major == 1 && minor >= 3));
}

struct WindowVisual {
    int screen;
    VisualID visual;
};

// Returns false when the X window no longer exists.
bool visualOf(Display *d, HWND window, WindowVisual &out) {
    XWindowAttributes attributes;
    beginErrorTrap();
    const Status got = XGetWindowAttributes(d, recordOf(window)->xid, &attributes);
    if (endErrorTrap() != Success || !got) return false;
    out = {XScreenNumberOfScreen(attributes.screen), XVisualIDFromVisual(attributes.visual)};
    return true;
}

bool windowCanTake(const FormatTraits &format, VisualID windowVisual) {
    return format.visual == windowVisual && format.drawsToWindow && format.rgba;
}

// How far a count is from the request, Win32's way: the smallest value at least the request is best, then
// the largest below it. A request of 0 therefore prefers none at all.
std::pair<bool, int> distance(int have, int want) { return {have < want, std::abs(have - want)}; }

// Orders the formats by how closely they match the request, closest first: double buffering as asked, then
// colour, alpha, depth, stencil and accumulation bits, in that order of importance.
auto closeness(const FormatTraits &format, const PIXELFORMATDESCRIPTOR &request) {
    const bool wantDouble = (request.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return std::make_tuple(format.doubleBuffered != wantDouble,
                           distance(format.colourBits, request.cColorBits),
                           distance(format.alphaBits, request.cAlphaBits),
                           distance(format.depthBits, request.cDepthBits),
                           distance(format.stencilBits, request.cStencilBits),
                           distance(format.accumBits, request.cAccumBits));
}

}  // namespace

void destroyGLXWindow(WindowRecord *window) {
    if (!window->glxWindow) return;
    beginErrorTrap();
    glXDestroyWindow(display(), window->glxWindow);
    endErrorTrap();
    window->glxWindow = 0;
}

HDC GetDC(HWND window) { return window ? new DeviceContext(window) : nullptr; }

// Returns 1 when the context was released, 0 when it is not one of this window's.
int ReleaseDC(HWND window, HDC dc) {
    if (!dc || dc->window != window) return 0;
    delete static_cast<DeviceContext *>(dc);
    return 1;
}

// Every format a window can take draws to it with OpenGL, so of the request's flags only double buffering
// narrows the choice: required when asked for, and otherwise single buffering is preferred. Flags the
// program never sets (bitmaps, GDI, stereo) are not looked at.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    if (!dc || !request) return 0;
    Display *d = display();
    WindowVisual window;
    if (!hasGLX13(d) || !visualOf(d, dc->window, window)) return 0;
    const bool mustBeDouble = request->dwFlags & PFD_DOUBLEBUFFER;
    const FormatList formats(d, window.screen);
    int best = 0;
    decltype(closeness(FormatTraits{}, *request)) bestCloseness{};
    for (int format = 1; format <= formats.count(); ++format) {
        // Each attribute read costs microseconds through the GL dispatcher: the visual rules out most.
        if (static_cast<VisualID>(attribute(d, formats[format], GLX_VISUAL_ID)) != window.visual) continue;
        const FormatTraits traits = traitsOf(d, formats[format]);
        if (!windowCanTake(traits, window.visual) || (mustBeDouble && !traits.doubleBuffered)) continue;
        const auto howClose = closeness(traits, *request);
        if (!best || howClose < bestCloseness) {
            best = format;
            bestCloseness = howClose;
        }
    }
    return best;
}

// The descriptor only matters to metafiles on Win32; the format number decides.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *) {
    if (!dc) return FALSE;
    WindowRecord *window = windowOf(dc);
    if (window->pixelFormat) return window->pixelFormat == format;   // set once: only the same again
    Display *d = display();
    WindowVisual visual;
    if (!hasGLX13(d) || !visualOf(d, window, visual)) return FALSE;
    const FormatList formats(d, visual.screen);
    if (format < 1 || format > formats.count() || !windowCanTake(traitsOf(d, formats[format]), visual.visual))
        return FALSE;
    beginErrorTrap();
    const GLXWindow surface = glXCreateWindow(d, formats[format], window->xid, nullptr);
    if (endErrorTrap() != Success || !surface) {
        if (surface) {
            beginErrorTrap();
            glXDestroyWindow(d, surface);
            endErrorTrap();
        }
        return FALSE;
    }
    window->glxWindow = surface;
    window->pixelFormat = format;
    return TRUE;
}

// Win32 swaps only windows whose format has a back buffer; GLX ignores the call for the others likewise.
BOOL SwapBuffers(HDC dc) {
    if (!dc || !windowOf(dc)->glxWindow) return FALSE;
    glXSwapBuffers(display(), windowOf(dc)->glxWindow);
    return TRUE;
}

// A compatibility context (OpenGL 1.1 calls work), direct where the server allows, on the window's format.
HGLRC wglCreateContext(HDC dc) {
    if (!dc || !dc->window->pixelFormat) return nullptr;
    Display *d = display();
    WindowVisual visual;
    if (!visualOf(d, dc->window, visual)) return nullptr;
    const FormatList formats(d, visual.screen);
    if (dc->window->pixelFormat > formats.count()) return nullptr;
    beginErrorTrap();
    const GLXContext context =
        glXCreateNewContext(d, formats[dc->window->pixelFormat], GLX_RGBA_TYPE, nullptr, True);
    if (endErrorTrap() != Success || !context) {
        if (context) glXDestroyContext(d, context);
        return nullptr;
    }
    return new RenderingContext(context, dc->window->pixelFormat);
}

// With no context, whatever is current stops being current and the device context is not looked at.
BOOL wglMakeCurrent(HDC dc, HGLRC rc) {
    Display *d = display();
    if (!rc) return glXGetCurrentContext() ? glXMakeContextCurrent(d, None, None, nullptr) : TRUE;
    const WindowRecord *window = dc ? windowOf(dc) : nullptr;
    if (!window || !window->glxWindow || window->pixelFormat != rc->pixelFormat) return FALSE;
    beginErrorTrap();
    const Bool made = glXMakeContextCurrent(d, window->glxWindow, window->glxWindow, contextOf(rc)->context);
    return endErrorTrap() == Success && made;
}

// Win32 first makes the context not current when it is this thread's current one.
BOOL wglDeleteContext(HGLRC rc) {
    if (!rc) return FALSE;
    Display *d = display();
    RenderingContext *context = contextOf(rc);
    if (glXGetCurrentContext() == context->context) glXMakeContextCurrent(d, None, None, nullptr);
    glXDestroyContext(d, context->context);
    delete context;
    return TRUE;
}

}  // namespace x11
