// What the window systems' EGL bindings share (Wayland's for desktop OpenGL and OpenGL ES, X11's for
// OpenGL ES): a display's configurations and the formats a window can take among them, contexts of
// desktop OpenGL or of OpenGL ES 2 with our OpenGL 1.1 layer over it (platform/web/gl), making one
// current, the swap. Each binding gives its display and its windows' surfaces, and what else its windows
// require of a configuration. The Win32 rules over them are wgl.cpp's.
//
// Pixel formats are the display's configurations, numbered from 1 in the order eglGetConfigs lists them.
// A window can take those that draw the binding's OpenGL to windows in RGB of 8 bits a channel: the
// output's own depth, as an X screen's visuals and a Windows desktop's accelerated formats are. Mesa also
// offers 5-6-5 and 10-10-10 configurations; left in, 5-6-5 would be "closest" to a 16-bit request and
// quantize the picture.
#pragma once

#include <string>
#include <vector>

#include "closest_format.h"
#include "egl_library.h"

namespace egl {

// "EGL_BAD_MATCH (0x3009)", and the like, for the last EGL call.
std::string errorText();

// The OpenGL a binding draws with.
struct Api {
    EGLenum bound;         // for eglBindAPI
    EGLint renderableBit;  // in EGL_RENDERABLE_TYPE
    const char *named;     // in the line that says no configuration draws it
    bool throughLayer;     // the program's OpenGL 1.1 calls go to our layer over it
};
extern const Api desktop, es2;

// A display's configurations, and why there are none (no driver, or no EGL for the window system).
struct Display {
    EGLDisplay display = EGL_NO_DISPLAY;
    std::vector<EGLConfig> all;
    std::string why;

    EGLConfig configOf(int format) const { return all[static_cast<std::size_t>(format - 1)]; }
    EGLint attribute(EGLConfig config, EGLint name) const;
};
// Initialises the display eglGetPlatformDisplay gave (EGL_NO_DISPLAY: none, and the reason names that
// call) and reads its configurations.
Display readDisplay(EGLDisplay display);

// The formats a window can take with the API, and why there are none. alsoTakes, when given, is what
// else the window system's windows require of a configuration.
struct WindowFormats {
    platform::CandidateList list;
    std::string why;
    mutable bool reported = false;
};
WindowFormats windowFormats(const Display &display, const Api &api,
                            bool (*alsoTakes)(const Display &, EGLConfig) = nullptr);
// The list, having said once why it is empty (the program's own message says only that no format was
// found).
const platform::FormatSet &listed(const WindowFormats &formats);

// A context of the API for the format: for desktop OpenGL one of the default version, which Mesa gives as
// a compatibility profile (the OpenGL 1.1 calls work); for OpenGL ES 2 one with our layer's context over
// it. Null, with the reason in why.
void *createContext(const Display &display, const Api &api, int format, std::string &why);
void destroyContext(const Display &display, const Api &api, void *context);
// Makes the context current on the surface, or with (no surface, null) none current.
bool makeCurrent(const Display &display, const Api &api, EGLSurface surface, void *context, std::string &why);
// Presents the surface of the context current on this thread; with none current, nothing was drawn and
// the swap succeeds without asking EGL, as Win32's does.
bool swapBuffers(const Display &display, const Api &api, EGLSurface surface, std::string &why);

}  // namespace egl
