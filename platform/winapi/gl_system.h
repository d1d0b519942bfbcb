// What a window system's OpenGL binding (GLX, EGL, the browser's WebGL) gives the Win32-style calls. The calls
// themselves and their rules (a format set once per window, checked at make-current, released before it is deleted, the
// request mapped onto candidates, the closest match) are one file for every window system: wgl.cpp.
#pragma once

#include <string>
#include <vector>

#include "closest_format.h"
#include "handles.h"

namespace backend {

struct GLSystem {
    const char *layer;  // "GLX", "EGL": the layer named in the lines on stderr

    // The formats a window of this system can take, each with the system's number and what the
    // closest-match rule compares; empty when there is no OpenGL for the window, which the binding then
    // says once (the program's own message says only that no format was found). With doubleBufferedOnly
    // the set may leave the single-buffered ones out (reading every format can be slow).
    const platform::FormatSet &(*windowFormats)(HWND window, bool doubleBufferedOnly);
    // Makes the window draw with one of its formats. Called once per window; false with the reason in why.
    bool (*prepareWindow)(HWND window, int format, std::string &why);
    // A context of the window's format on which OpenGL 1.1 works, or null with the reason in why.
    void *(*createContext)(HWND window, int format, std::string &why);
    void (*destroyContext)(void *context);
    // Makes the context current on the window, or with (null, null) none current; false with the reason.
    bool (*makeCurrent)(HWND window, void *context, std::string &why);
    // Presents the back buffer of a window that has a format; false with the reason in why.
    bool (*swapBuffers)(HWND window, std::string &why);
    // Whether the window is gone for good (another client destroyed it), so that what fails on it needs
    // no line; null where no other client can destroy a window.
    bool (*windowGone)(HWND window) = nullptr;
    // Why this binding cannot draw in this process (no driver, or none for its OpenGL), or nothing; asked,
    // silently, when the OpenGL is chosen at start (choose_window_system.cpp). Null: it can whenever its
    // libraries load.
    std::string (*whyUnusable)() = nullptr;
};

}  // namespace backend
