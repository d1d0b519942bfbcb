// The Win32-style device-context, pixel-format and context calls outside Windows, under the names the
// program's calls reach (winapi.h forwards to these). Tests that must not be seen as the program's calls
// use them directly.
#pragma once

#include "winapi.h"

namespace wgl {

HDC getDC(HWND window);
int releaseDC(HWND window, HDC dc);
int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *request);
BOOL setPixelFormat(HDC dc, int format);
BOOL swapBuffers(HDC dc);
HGLRC createContext(HDC dc);
BOOL makeCurrent(HDC dc, HGLRC context);
BOOL deleteContext(HGLRC context);

}  // namespace wgl
