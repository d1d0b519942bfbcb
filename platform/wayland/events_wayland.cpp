// How the loop reads the compositor's events. Reading follows libwayland's prepare/read protocol, so that
// no event sits read but undispatched while the loop sleeps, and what was drawn is flushed before it does.
#include <poll.h>

#include <cerrno>

#include "poll_until.h"
#include "wayland.h"

namespace wayland {

// A compositor that raised a protocol error closes the connection: writing then fails with EPIPE, but the
// error is still there to read, and the next read reports it.
void flush() {
    wl_display *d = globals().display;
    while (wl_display_flush(d) < 0) {
        if (errno == EPIPE) return;
        if (errno != EAGAIN) connectionFailed();
        // The socket is full: wait until the compositor has read some of it.
        pollfd fd{wl_display_get_fd(d), POLLOUT, 0};
        if (poll(&fd, 1, -1) < 0 && errno != EINTR) connectionFailed();
    }
}

namespace {

// Dispatches the events already queued, then reads what arrives by the deadline and dispatches it. libwayland
// dispatches what it holds all at once, so done() is asked before each such batch.
int pump(loop::Clock::time_point deadline, const std::function<bool()> &done) {
    wl_display *d = globals().display;
    int dispatched = 0;
    // Events already queued (read by a roundtrip, say) go first: prepare_read refuses while there are any.
    while (wl_display_prepare_read(d) != 0) {
        if (done()) return dispatched;
        const int n = wl_display_dispatch_pending(d);
        if (n < 0) connectionFailed();
        dispatched += n;
    }
    if (dispatched > 0) deadline = loop::Clock::time_point::min();
    if (wl_display_flush(d) < 0 && errno != EAGAIN && errno != EPIPE) {
        wl_display_cancel_read(d);
        connectionFailed();
    }
    if (loop::pollUntil(wl_display_get_fd(d), POLLIN, deadline, "Wayland", "the compositor's events")) {
        // A hang-up reads as an error here, which names the lost compositor.
        if (wl_display_read_events(d) < 0) connectionFailed();
    } else {
        wl_display_cancel_read(d);  // the time is up: look again later
    }
    // What was read stays queued for the next look.
    if (done()) return dispatched;
    const int n = wl_display_dispatch_pending(d);
    if (n < 0) connectionFailed();
    return dispatched + n;
}

bool notDone() { return false; }

}  // namespace

int pumpEvents(loop::Clock::time_point deadline) {
    static const std::function<bool()> untilTheTime = notDone;
    return pump(deadline, untilTheTime);
}

bool dispatchReady(const std::function<bool()> &done) { return pump(loop::Clock::time_point::min(), done) > 0; }

// Events read but not dispatched make prepare_read refuse.
bool eventsQueued() {
    wl_display *d = globals().display;
    if (wl_display_prepare_read(d) != 0) return true;
    wl_display_cancel_read(d);
    return false;
}

void waitUntil(loop::Clock::time_point when) { pumpEvents(when); }

}  // namespace wayland
