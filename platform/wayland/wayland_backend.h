// The Wayland backend's entry points: the form window, timer and loop operations of backend.h and the
// Win32-style calls, which the window-system table forwards to when the process chose Wayland.
#pragma once

#include <functional>

#include "window_system.h"

namespace wayland {

// The Wayland window system: the form window, timers and loop (form_wayland.cpp, loop_wayland.cpp), and the
// Win32-style calls over EGL (gl_wayland.cpp) and shared-memory buffers (msgbox_wayland.cpp).
extern const backend::WindowSystem windowSystem;

// Whether a compositor answers on WAYLAND_DISPLAY (or the default socket). Connects and disconnects.
bool compositorAnswers();

int screenPixelsPerInch();
backend::FormWindow *createFormWindow(TForm *form, const backend::FormWindowParams &params);
void destroyFormWindow(backend::FormWindow *window);
HWND formWindowHandle(const backend::FormWindow *window);
void showFormWindow(backend::FormWindow *window);
void outerSize(const backend::FormWindow *window, int &width, int &height);

void runMessageLoop(const std::function<bool()> &done);
void processPendingMessages();

HDC getDC(HWND window);
int releaseDC(HWND window, HDC dc);
int choosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL setPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL swapBuffers(HDC dc);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace wayland
