// Shared by the X11 backend's files: the display connection, the event loop and the window record.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

#include "handles.h"
#include "window_system.h"

namespace x11 {

// The X11 window system: the form window, timers and loop (form_x11.cpp, loop_x11.cpp), and the
// Win32-style calls over GLX (gl_x11.cpp) and Xlib (msgbox_x11.cpp).
extern const backend::WindowSystem windowSystem;

// A form's window, as the Win32-style calls see it.
struct WindowRecord : HWND__ {
    Window xid = 0;
    XID glxWindow = 0;   // the GLX drawable SetPixelFormat made for it; 0 while none
};

inline WindowRecord *recordOf(HWND window) { return static_cast<WindowRecord *>(window); }

// The one connection of the process, opened on first use. Without a display it reports the display's
// name on stderr and exits with code 1.
Display *display();

// Receives the events of one X window.
class EventSink {
public:
    virtual void handleEvent(const XEvent &event) = 0;
    // Called each time the loop has dispatched every queued event, before it ticks or sleeps: the place to
    // act once on a burst of events, with its final state.
    virtual void queueDrained() {}

protected:
    ~EventSink() = default;
};

void addEventSink(Window window, EventSink *sink);
void removeEventSink(Window window);

// Asks the loop to call queueDrained() again by this time even if no event arrives (one wait at most).
void wakeBy(std::chrono::steady_clock::time_point when);

// Runs the loop until done() is true: dispatches X events to their windows and, only when no event is
// waiting, delivers due timer ticks (late ticks coalesce into one). Sleeps in poll() in between.
void runLoopUntil(const std::function<bool()> &done);

// Handles the events and ticks that are due now, without sleeping.
void processPending();

// Traps X protocol errors raised by the requests between the two calls; end returns the first error code
// (Success when there was none). Traps nest.
void beginErrorTrap();
int endErrorTrap();

Atom atom(const char *name);

// Asks the window manager for the frame it will give the window, before the window is shown, so that
// _NET_FRAME_EXTENTS is set when it answers. Waits a bounded time only; the window must select
// PropertyChangeMask.
void requestFrameExtents(Display *d, Window w);

// Destroys the window's GLX drawable, if it has one. GLX wants it gone before the X window goes.
void destroyGLXWindow(WindowRecord *window);

// The backend contract and the Win32-style calls, as the window-system table lists them.
int ScreenPixelsPerInch();
backend::FormWindow *CreateFormWindow(TForm *form, const backend::FormWindowParams &params);
void DestroyFormWindow(backend::FormWindow *window);
HWND FormWindowHandle(const backend::FormWindow *window);
void ShowFormWindow(backend::FormWindow *window);
void OuterSize(const backend::FormWindow *window, int &width, int &height);
backend::Timer *StartTimer(TTimer *timer, unsigned milliseconds);
void StopTimer(backend::Timer *timer);
void RunMessageLoop(const std::function<bool()> &done);
void ProcessPending();
void WakeMessageLoop();
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor);
BOOL SwapBuffers(HDC dc);
HGLRC wglCreateContext(HDC dc);
BOOL wglMakeCurrent(HDC dc, HGLRC context);
BOOL wglDeleteContext(HGLRC context);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace x11
