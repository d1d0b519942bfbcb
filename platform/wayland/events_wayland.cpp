// How the loop reads the compositor's events. Reading follows libwayland's prepare/read protocol, so that
// no event sits read but undispatched while the loop sleeps, and what was drawn is flushed before it does.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "report.h"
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

int pumpEvents(int timeoutMs) {
    wl_display *d = globals().display;
    int dispatched = 0;
    // Events already queued (read by a roundtrip, say) go first: prepare_read refuses while there are any.
    while (wl_display_prepare_read(d) != 0) {
        const int n = wl_display_dispatch_pending(d);
        if (n < 0) connectionFailed();
        dispatched += n;
    }
    if (dispatched > 0) timeoutMs = 0;
    if (wl_display_flush(d) < 0 && errno != EAGAIN && errno != EPIPE) {
        wl_display_cancel_read(d);
        connectionFailed();
    }
    pollfd fd{wl_display_get_fd(d), POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    if (ready > 0) {
        // A hang-up reads as an error here, which names the lost compositor.
        if (wl_display_read_events(d) < 0) connectionFailed();
    } else {
        const int error = errno;
        wl_display_cancel_read(d);   // a timeout or a signal: look again later
        // Any other failure would repeat at once, and the loop would spin.
        if (ready < 0 && error != EINTR)
            platform::fail("Wayland", "cannot wait for the compositor's events: %s", std::strerror(error));
    }
    const int n = wl_display_dispatch_pending(d);
    if (n < 0) connectionFailed();
    return dispatched + n;
}

bool dispatchReady(const std::function<bool()> &) { return pumpEvents(0) > 0; }

// Events read but not dispatched make prepare_read refuse.
bool eventsQueued() {
    wl_display *d = globals().display;
    if (wl_display_prepare_read(d) != 0) return true;
    wl_display_cancel_read(d);
    return false;
}

void waitUntil(loop::Clock::time_point when) {
    int timeoutMs = -1;
    if (when != loop::Clock::time_point::max()) {
        const auto left = std::max(loop::Clock::duration::zero(), when - loop::Clock::now());
        // Rounded up: waking a little early would only mean another, shorter sleep.
        timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    }
    pumpEvents(timeoutMs);
}

}  // namespace wayland
