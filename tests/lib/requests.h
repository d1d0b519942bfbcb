// Pixel-format requests the tests make, the program's own first.
#pragma once

#include "winapi.h"

// The request SetupPixelFormat makes: window, OpenGL, double buffer, RGBA, 16 colour and 16 depth bits.
inline PIXELFORMATDESCRIPTOR programRequest() {
    PIXELFORMATDESCRIPTOR pfd{};
    pfd.nSize = sizeof pfd;
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 16;
    return pfd;
}
