// The Win32-style calls the window code makes, outside Windows: device contexts, pixel formats, WGL
// contexts and the message box. platform/winapi/wgl.cpp implements the first three, with Win32's rules,
// over the GL binding of the window system chosen at start (GLX in platform/x11, EGL in platform/wayland,
// WebGL in platform/web), and platform/winapi/message_box.cpp the box. Only what the program uses. C
// linkage, as on the system they stand in for.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned;
using LPCSTR = const char *;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#define WINAPI

// A form's window. The backend keeps the native window and what belongs to it for its whole life.
using HWND = struct HWND__ *;
// A device context for a window's client area.
using HDC = struct HDC__ *;
// An OpenGL rendering context.
using HGLRC = struct HGLRC__ *;

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits, cRedShift, cGreenBits, cGreenShift, cBlueBits, cBlueShift;
    BYTE cAlphaBits, cAlphaShift;
    BYTE cAccumBits, cAccumRedBits, cAccumGreenBits, cAccumBlueBits, cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor has the system's layout");

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

constexpr UINT MB_OK = 0x00000000;
constexpr int IDOK = 1;

extern "C" {

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL SwapBuffers(HDC dc);

HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // extern "C"
