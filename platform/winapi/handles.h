// What the Win32-style handles are outside Windows, whatever window system the process runs on. Each
// backend derives its own window record from HWND__; device contexts and rendering contexts are the same
// records on every window system (wgl.cpp).
#pragma once

#include "winapi.h"

struct HWND__ {
    int pixelFormat = 0;  // set once for the window's life by SetPixelFormat; 0 while unset

protected:
    HWND__() = default;
    ~HWND__() = default;
};

// The record behind a window's handle, of the type the backend derives from HWND__ (its WindowRecord).
template <class Record>
Record *recordOf(HWND window) {
    return static_cast<Record *>(window);
}

// A device context for a window's client area: the client area is the whole window.
struct HDC__ {
    HWND window;
};

struct HGLRC__ {
    int pixelFormat;  // Win32 makes a context current only on a window of its own format
    void *native;     // the window system's context (GLXContext, EGLContext)
};
