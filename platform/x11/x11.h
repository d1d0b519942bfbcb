// Shared by the X11 backend's files: the display connection, the event loop and the window record.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>

#include "winapi.h"

// A form's window, as the Win32-style calls see it.
struct HWND__ {
    Window xid = 0;
    int pixelFormat = 0;   // set once for the window's life by SetPixelFormat; 0 while unset
    XID glxWindow = 0;     // the GLX drawable SetPixelFormat made for it; 0 while none
};

namespace x11 {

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

// Destroys the window's GLX drawable, if it has one. GLX wants it gone before the X window goes.
void destroyGLXWindow(HWND window);

}  // namespace x11
