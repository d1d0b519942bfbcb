// How the loop reads X events: from Xlib's queue and the connection, each to the window it is for. What
// was drawn is flushed before the loop sleeps, and nothing is left in Xlib's queue when it does (poll()
// would not see it).
#include <X11/Xlib.h>
#include <poll.h>

#include <map>

#include "events_x11.h"
#include "poll_until.h"
#include "x11.h"

namespace x11 {
namespace {

std::map<Window, EventSink *> sinks;

void dispatch(const XEvent &event) {
    const auto it = sinks.find(event.xany.window);
    if (it != sinks.end()) it->second->handleEvent(event);
}

}  // namespace

void addEventSink(Window window, EventSink *sink) { sinks[window] = sink; }

void removeEventSink(Window window) { sinks.erase(window); }

bool dispatchReady(const std::function<bool()> &done) {
    Display *d = display();
    bool dispatched = false;
    while (!done() && XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        dispatch(event);
        dispatched = true;
    }
    // An error about a window comes after its DestroyNotify: while events wait, that may still be among them.
    if (!XEventsQueued(d, QueuedAlready)) reportHeldErrors();
    return dispatched;
}

bool eventsQueued() { return XEventsQueued(display(), QueuedAlready) > 0; }

void waitUntil(loop::Clock::time_point when) {
    Display *d = display();
    XFlush(d);
    if (XPending(d)) return;
    reportHeldErrors();
    loop::pollUntil(ConnectionNumber(d), POLLIN, when, "X11", "the X server's events");
}

void flush() { XFlush(display()); }

}  // namespace x11
