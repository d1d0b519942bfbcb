// Shared by the X11 backend's files: the display connection, the event loop and the window record.
#pragma once

#include <X11/Xlib.h>

#include <functional>

#include "winapi.h"

// A form's window, as the Win32-style calls see it.
struct HWND__ {
    Window xid = 0;
    int pixelFormat = 0;   // set once for the window's life by SetPixelFormat; 0 while unset
};

namespace x11 {

// The one connection of the process, opened on first use. Without a display it reports the display's
// name on stderr and exits with code 1.
Display *display();

// Receives the events of one X window.
class EventSink {
public:
    virtual void handleEvent(const XEvent &event) = 0;

protected:
    ~EventSink() = default;
};

void addEventSink(Window window, EventSink *sink);
void removeEventSink(Window window);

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

}  // namespace x11
