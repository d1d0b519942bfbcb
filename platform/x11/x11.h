// Shared by the X11 backend's files: the display connection and its error traps, the routing of events to
// windows, the window record behind HWND, and what the form and the message box tell the window manager.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "colours.h"
#include "handles.h"

namespace x11 {

// A form's window, as the Win32-style calls see it.
struct WindowRecord : HWND__ {
    Window xid = 0;
    XID glxWindow = 0;  // the GLX drawable SetPixelFormat made for it; 0 while none
    // When the format's visual is not the window's: the child window of that visual, over the whole client
    // area, that GL draws to instead (it follows the window's size), and its colormap. 0 while none.
    Window child = 0;
    Colormap childColormap = 0;
    void *eglSurface = nullptr;                     // on the OpenGL ES path, the EGL surface SetPixelFormat made for it
    colours::Rgb background = colours::buttonFace;  // the form's Color, where GL has not drawn yet
};

constexpr auto recordOf = ::recordOf<WindowRecord>;

// --- the connection (display_x11.cpp) ---

// The one connection of the process, opened on first use. Without a display it reports the display's
// name on stderr and exits with code 1.
Display *display();

// Traps X protocol errors raised by the requests between the two calls; end returns the first error code
// (Success when there was none). Traps nest.
void beginErrorTrap();
int endErrorTrap();

// Another client destroyed a window: errors about it, and about what was drawn through it (its GL child
// and GLX drawable), need no line from now on.
void windowGone(std::initializer_list<XID> drawables);
// Reports the errors about windows held back until the events read with them were handled (display_x11.cpp).
void reportHeldErrors();
// Whether another client destroyed the window, as far as the events read so far tell: its DestroyNotify
// was handled, or waits in Xlib's queue (a trap's XSync reads it together with the error it causes).
bool windowDestroyed(Window w);

Atom atom(const char *name);

// The name of an X error code, such as "BadWindow (invalid Window parameter)".
std::string errorName(int code);

// The pixel of a colour in a colormap; false when the colormap has no room for it.
bool allocateColour(Display *d, Colormap colormap, colours::Rgb rgb, unsigned long &pixel);

// Reads a 32-bit property of a window into a vector of longs (Xlib's representation); empty when unset or
// when the window has gone.
std::vector<long> readLongs(Display *d, Window w, Atom property, Atom type, long maximumCount);

// --- events (events_x11.cpp) ---

// Receives the events of one X window.
class EventSink {
public:
    virtual void handleEvent(const XEvent &event) = 0;

protected:
    ~EventSink() = default;
};

void addEventSink(Window window, EventSink *sink);
void removeEventSink(Window window);

// --- the window manager (window_manager_x11.cpp) ---

// Who the window belongs to, for the window manager: WM_CLASS from the program's name, WM_HINTS (takes the
// keyboard, opens normal), WM_CLIENT_MACHINE with _NET_WM_PID, the size hints when given, and the close
// protocol (WM_DELETE_WINDOW), which isCloseRequest recognises.
void setIdentity(Window w, XSizeHints *size);
bool isCloseRequest(const XEvent &event);

// The title, as WM_NAME in the locale's encoding and as _NET_WM_NAME in UTF-8.
void setTitle(Display *d, Window w, const char *latin1Title);

// Whether a window manager that follows EWMH is running and advertises the given atom.
bool windowManagerSupports(Display *d, Atom wanted);

// Asks the window manager for the frame it will give the window, before the window is shown, so that
// _NET_FRAME_EXTENTS is set when it answers. Waits a bounded time only; the window must select
// PropertyChangeMask.
void requestFrameExtents(Display *d, Window w);

// --- OpenGL (glx_x11.cpp) ---

// Destroys the window's GLX drawable and the child it draws to, if it has them. GLX wants the drawable
// gone before the X window goes.
void destroyGLXWindow(WindowRecord *window);
// Destroys the window's EGL surface, if it has one (egl_x11.cpp), before the window goes.
void destroyEGLSurface(WindowRecord *window);

// Keeps the child GL draws to, if the window has one, over the whole client area (glx_child_x11.cpp).
void resizeGLChild(const WindowRecord &window, int width, int height);

}  // namespace x11
