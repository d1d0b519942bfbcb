// Shared by the X11 backend's files: the display connection, the event loop and the window record.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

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
    // When the format's visual is not the window's: the child window of that visual, over the whole client
    // area, that GL draws to instead (it follows the window's size), and its colormap. 0 while none.
    Window child = 0;
    Colormap childColormap = 0;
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

// Keeps timer ticks back until releaseTicks() or the given time, whichever comes first; held ticks
// coalesce as late ones do. A window's first frame waits so for its frame to be known.
void holdTicks(std::chrono::steady_clock::time_point until);
void releaseTicks();

// Runs the loop until done() is true: dispatches X events to their windows and, only when no event is
// waiting, delivers due timer ticks (late ticks coalesce into one). Sleeps in poll() in between.
void runLoopUntil(const std::function<bool()> &done);

// Handles the events that are queued and the ticks that are due now, without sleeping, and returns.
void processPending();

// Traps X protocol errors raised by the requests between the two calls; end returns the first error code
// (Success when there was none). Traps nest.
void beginErrorTrap();
int endErrorTrap();

Atom atom(const char *name);

// The name of an X error code, such as "BadWindow (invalid Window parameter)".
std::string errorName(int code);

// Reads a 32-bit property of a window into a vector of longs (Xlib's representation); empty when unset or
// when the window has gone.
std::vector<long> readLongs(Display *d, Window w, Atom property, Atom type, long maximumCount);

// Who the window belongs to, for the window manager: WM_CLASS from the program's name, WM_HINTS (takes the
// keyboard, opens normal), WM_CLIENT_MACHINE with _NET_WM_PID, the size hints when given, and the close
// protocol (WM_DELETE_WINDOW), which isCloseRequest recognises.
void setIdentity(Window w, XSizeHints *size);
bool isCloseRequest(const XEvent &event);

// Asks the window manager for the frame it will give the window, before the window is shown, so that
// _NET_FRAME_EXTENTS is set when it answers. Waits a bounded time only; the window must select
// PropertyChangeMask.
void requestFrameExtents(Display *d, Window w);

// Destroys the window's GLX drawable and the child it draws to, if it has them. GLX wants the drawable
// gone before the X window goes.
void destroyGLXWindow(WindowRecord *window);
void destroyChildOf(WindowRecord *window);

// The backend contract and the Win32-style calls, as the window-system table lists them.
int ScreenPixelsPerInch();
backend::FormWindow *CreateFormWindow(TForm *form, const backend::FormWindowParams &params);
void DestroyFormWindow(backend::FormWindow *window);
HWND FormWindowHandle(const backend::FormWindow *window);
void ShowFormWindow(backend::FormWindow *window);
void OuterSize(const backend::FormWindow *window, int &width, int &height);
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
