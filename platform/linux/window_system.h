// A Linux window system, as the component library and the Win32-style calls use it: one table per
// backend, filled by the backend itself (GLFW's way), and the one the process runs on, chosen at start.
#pragma once

#include "backend.h"
#include "handles.h"

namespace backend {

struct WindowSystem {
    const char *name;   // "X11", ...

    // The form window, timers and loop (see backend.h).
    int (*screenPixelsPerInch)();
    FormWindow *(*createFormWindow)(TForm *form, const FormWindowParams &params);
    void (*destroyFormWindow)(FormWindow *window);
    HWND (*formWindowHandle)(const FormWindow *window);
    void (*showFormWindow)(FormWindow *window);
    void (*outerSize)(const FormWindow *window, int &width, int &height);
    Timer *(*startTimer)(TTimer *timer, unsigned milliseconds);
    void (*stopTimer)(Timer *timer);
    void (*runMessageLoop)(const std::function<bool()> &done);
    void (*processPending)();
    void (*wakeMessageLoop)();

    // The Win32-style calls (winapi.h).
    HDC (*getDC)(HWND window);
    int (*releaseDC)(HWND window, HDC dc);
    int (*choosePixelFormat)(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
    BOOL (*setPixelFormat)(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
    BOOL (*swapBuffers)(HDC dc);
    HGLRC (*createContext)(HDC dc);
    BOOL (*makeCurrent)(HDC dc, HGLRC context);
    BOOL (*deleteContext)(HGLRC context);
    int (*messageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
};

// The window system of this process, chosen on first use and kept for the process's life.
const WindowSystem &windowSystem();

}  // namespace backend
