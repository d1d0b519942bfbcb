// Device contexts, pixel formats and rendering contexts over GLX 1.3, with the Win32 rules the program
// relies on. The X server checks neither that a window's format is set once nor that a configuration
// suits the window, so this layer keeps both rules itself.
//
// Pixel formats are the screen's GLXFBConfigs, numbered from 1 in the order glXGetFBConfigs lists them, so
// a number names the same configuration for the life of the display connection. As Win32 offers every
// format of the device, a window can take any configuration that draws RGBA to windows. An X window's
// visual is fixed when it is created, so a configuration of another visual draws to a child window of
// that visual covering the client area; the form's window keeps its events, frame and size.
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "closest_format.h"
#include "report.h"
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

int attribute(Display *d, GLXFBConfig config, int name) {
    int value = 0;
    glXGetFBConfigAttrib(d, config, name, &value);
    return value;
}

// Only configurations with an X visual can draw to a window.
bool drawsRGBAToWindows(Display *d, GLXFBConfig config) {
    const auto get = [&](int name) { return attribute(d, config, name); };
    return (get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) && get(GLX_X_RENDERABLE) && get(GLX_VISUAL_ID) &&
           (get(GLX_RENDER_TYPE) & GLX_RGBA_BIT);
}

// What ChoosePixelFormat compares, read from a configuration that draws RGBA to windows.
platform::FormatCandidate candidateOf(Display *d, GLXFBConfig config, int number) {
    const auto get = [&](int name) { return attribute(d, config, name); };
    return {number, true, true, get(GLX_DOUBLEBUFFER) != 0,
            // Win32 counts the colour bits without alpha.
            get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE), get(GLX_ALPHA_SIZE),
            get(GLX_DEPTH_SIZE), get(GLX_STENCIL_SIZE),
            get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                get(GLX_ACCUM_ALPHA_SIZE)};
}

// Numbers configurations as the screen's list does. GLX gives a configuration the same handle every time
// (Mesa does); where it would not, the configuration's id finds it.
class FormatNumbers {
public:
    FormatNumbers(Display *d, const FormatList &all) : d_(d), all_(all) {
        for (int format = 1; format <= all.count(); ++format) byHandle_[all[format]] = format;
    }

    int operator()(GLXFBConfig config) {
        const auto found = byHandle_.find(config);
        if (found != byHandle_.end()) return found->second;
        if (byId_.empty())
            for (int format = 1; format <= all_.count(); ++format)
                byId_[attribute(d_, all_[format], GLX_FBCONFIG_ID)] = format;
        const auto same = byId_.find(attribute(d_, config, GLX_FBCONFIG_ID));
        return same == byId_.end() ? 0 : same->second;
    }

private:
    Display *d_;
    const FormatList &all_;
    std::map<GLXFBConfig, int> byHandle_;
    std::map<int, int> byId_;
};

// The screen's formats that draw RGBA to windows (double-buffered ones only when asked), read once: each
// attribute read costs microseconds through the GL dispatcher, so glXChooseFBConfig first narrows the
// screen's hundreds of configurations, and the list does not change while the connection lasts.
const std::vector<platform::FormatCandidate> &windowFormatsOf(Display *d, int screen, bool doubleBuffered) {
    static std::map<std::pair<int, bool>, std::vector<platform::FormatCandidate>> known;
    const auto key = std::make_pair(screen, doubleBuffered);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    const FormatList all(d, screen);
    FormatNumbers numberOf(d, all);
    const int doubleBuffering = doubleBuffered ? True : static_cast<int>(GLX_DONT_CARE);
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                          GLX_X_RENDERABLE,  True,           GLX_DOUBLEBUFFER, doubleBuffering,
                          None};
    int count = 0;
    GLXFBConfig *chosen = glXChooseFBConfig(d, screen, wanted, &count);
    std::vector<platform::FormatCandidate> candidates;
    for (int i = 0; i < count; ++i)
        if (const int number = numberOf(chosen[i])) candidates.push_back(candidateOf(d, chosen[i], number));
    if (chosen) XFree(chosen);
    return known.emplace(key, std::move(candidates)).first->second;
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

// The client area's background, in a colormap of the child's own visual.
unsigned long buttonFacePixel(Display *d, Colormap colormap) {
    XColor colour{};
    colour.red = colour.green = colour.blue = 240 * 257;
    colour.flags = DoRed | DoGreen | DoBlue;
    return XAllocColor(d, colormap, &colour) ? colour.pixel : 0;
}

// A child of the window with the configuration's visual over the whole client area, mapped with it. It
// takes no input, so events keep going to the window itself.
bool createChildFor(Display *d, WindowRecord *window, GLXFBConfig config, const WindowVisual &parent) {
    XVisualInfo *visual = glXGetVisualFromFBConfig(d, config);
    if (!visual) return false;
    beginErrorTrap();
    const Colormap colormap = XCreateColormap(d, window->xid, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = buttonFacePixel(d, colormap);
    const Window child = XCreateWindow(d, window->xid, 0, 0, static_cast<unsigned>(parent.width),
                                       static_cast<unsigned>(parent.height), 0, visual->depth, InputOutput,
                                       visual->visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(d, child);
    XFree(visual);
    if (endErrorTrap() != Success) {
        beginErrorTrap();
        XDestroyWindow(d, child);
        XFreeColormap(d, colormap);
        endErrorTrap();
        return false;
    }
    window->child = child;
    window->childColormap = colormap;
    return true;
}

// The program does not check wglCreateContext, as Win32 programs seldom do: without a word here its window
// would stay empty with no reason given. Said once, as the reason does not change.
void reportNoContext(Display *d, int format, int error) {
    static bool reported = false;
    if (reported) return;
    reported = true;
    char reason[160] = "GLX returned none";
    if (error != Success) XGetErrorText(d, error, reason, sizeof reason);
    const char *indirect = std::getenv("LIBGL_ALWAYS_INDIRECT");
    const bool askedIndirect = indirect && *indirect && std::strcmp(indirect, "0") != 0;
    const char *hint = " (LIBGL_ALWAYS_INDIRECT is set: the X server may offer no indirect rendering)";
    platform::reportError("GLX", "cannot create an OpenGL context for pixel format %d: %s%s", format, reason,
                          askedIndirect ? hint : "");
}

}  // namespace

void destroyGLXWindow(WindowRecord *window) {
    if (window->glxWindow) {
        beginErrorTrap();
        glXDestroyWindow(display(), window->glxWindow);
        endErrorTrap();
        window->glxWindow = 0;
    }
    destroyChildOf(window);
}

void destroyChildOf(WindowRecord *window) {
    if (!window->child) return;
    beginErrorTrap();
    XDestroyWindow(display(), window->child);
    XFreeColormap(display(), window->childColormap);
    endErrorTrap();
    window->child = window->childColormap = 0;
}

HDC GetDC(HWND window) { return window ? new DeviceContext(window) : nullptr; }

// Returns 1 when the context was released, 0 when it is not one of this window's.
int ReleaseDC(HWND window, HDC dc) {
    if (!dc || dc->window != window) return 0;
    delete static_cast<DeviceContext *>(dc);
    return 1;
}

// Every format that draws RGBA to windows is a candidate, whatever its visual; the window's own flags
// (window, OpenGL) are the ones every candidate has. Of the request's other flags only double buffering
// counts: required when asked for, and otherwise single buffering is preferred. Flags the program never
// sets (bitmaps, GDI, stereo) are not looked at.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request) {
    if (!dc || !request) return 0;
    Display *d = display();
    WindowVisual window;
    if (!hasGLX13(d) || !visualOf(d, dc->window, window)) return 0;
    const bool mustBeDouble = (request->dwFlags & PFD_DOUBLEBUFFER) != 0;
    const auto &candidates = windowFormatsOf(d, window.screen, mustBeDouble);
    const platform::FormatRequest wanted{true,
                                         true,
                                         mustBeDouble,
                                         request->cColorBits,
                                         request->cAlphaBits,
                                         request->cDepthBits,
                                         request->cStencilBits,
                                         request->cAccumBits};
    const int chosen = platform::closestFormat(candidates, wanted);
    return chosen < 0 ? 0 : candidates[static_cast<std::size_t>(chosen)].format;
}

// The descriptor only matters to metafiles on Win32; the format number decides.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *) {
    if (!dc) return FALSE;
    WindowRecord *window = windowOf(dc);
    if (window->pixelFormat) return window->pixelFormat == format;   // set once: only the same again
    Display *d = display();
    WindowVisual visual;
    if (!hasGLX13(d) || !visualOf(d, window, visual)) return FALSE;
    const FormatList configs(d, visual.screen);
    if (format < 1 || format > configs.count() || !drawsRGBAToWindows(d, configs[format])) return FALSE;
    const auto formatVisual = static_cast<VisualID>(attribute(d, configs[format], GLX_VISUAL_ID));
    const bool ownVisual = formatVisual == visual.visual;
    if (!ownVisual && !createChildFor(d, window, configs[format], visual)) return FALSE;
    beginErrorTrap();
    const Window target = ownVisual ? window->xid : window->child;
    const GLXWindow surface = glXCreateWindow(d, configs[format], target, nullptr);
    if (endErrorTrap() != Success || !surface) {
        if (surface) {
            beginErrorTrap();
            glXDestroyWindow(d, surface);
            endErrorTrap();
        }
        destroyChildOf(window);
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
    const int error = endErrorTrap();
    if (error != Success || !context) {
        if (context) glXDestroyContext(d, context);
        reportNoContext(d, dc->window->pixelFormat, error);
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
