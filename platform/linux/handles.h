// What every Linux window system's records share behind the Win32-style handles. Each backend derives its
// own window, device-context and rendering-context records from these, so a handle has one type in the
// program whatever window system the process chose at start.
#pragma once

#include "winapi.h"

struct HWND__ {
    int pixelFormat = 0;   // set once for the window's life by SetPixelFormat; 0 while unset

protected:
    HWND__() = default;
    ~HWND__() = default;
};

// A device context for a window's client area.
struct HDC__ {
    HWND window = nullptr;

protected:
    HDC__() = default;
    ~HDC__() = default;
};

struct HGLRC__ {
    int pixelFormat = 0;   // Win32 makes a context current only on a window of its own format

protected:
    HGLRC__() = default;
    ~HGLRC__() = default;
};
