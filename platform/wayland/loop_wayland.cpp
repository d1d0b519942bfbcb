// The message loop: the compositor's events first, timer ticks when nothing else is waiting, poll() on the
// display's fd in between. Reading follows libwayland's prepare/read protocol, so that no event sits read
// but undispatched while the loop sleeps, and what was drawn is flushed before it does.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "timers.h"
#include "wayland.h"
#include "wayland_backend.h"

namespace wayland {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<LoopClient *> clients;

// A client may add or remove clients from queueDrained(): walk a snapshot, skipping the ones gone since.
void notifyQueueDrained() {
    const std::vector<LoopClient *> snapshot = clients;
    for (LoopClient *client : snapshot)
        if (std::find(clients.begin(), clients.end(), client) != clients.end()) client->queueDrained();
}

int millisecondsUntilNextTick() {
    const auto deadline = timers::nextDeadline();
    if (deadline == Clock::time_point::max()) return -1;
    const auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Rounded up: waking a little early would only mean another, shorter sleep.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// One pass: events first, then the clients' look at the drained queue, then at most one tick that was due
// by the given time, when still nothing has arrived. Returns whether it did anything.
bool handleWhatIsDue(const std::function<bool()> &done, Clock::time_point dueBy) {
    if (pumpEvents(0) > 0 || done()) return true;
    notifyQueueDrained();
    if (done()) return true;
    return timers::deliverTickDueBy(dueBy);
}

}  // namespace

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
        wl_display_cancel_read(d);   // a timeout or a signal: look again later
    }
    const int n = wl_display_dispatch_pending(d);
    if (n < 0) connectionFailed();
    return dispatched + n;
}

void runLoopUntil(const std::function<bool()> &done) {
    while (!done())
        if (!handleWhatIsDue(done, Clock::now())) pumpEvents(millisecondsUntilNextTick());
    flush();
}

// Only the ticks due when it was called: a handler slower than its timer's period makes its next tick due
// before it returns, and taking that one too would never end.
void processPending() {
    const auto never = [] { return false; };
    const auto calledAt = Clock::now();
    while (handleWhatIsDue(never, calledAt)) {
    }
    flush();
}

void addLoopClient(LoopClient *client) { clients.push_back(client); }

void removeLoopClient(LoopClient *client) { clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end()); }

void runMessageLoop(const std::function<bool()> &done) { runLoopUntil(done); }

void processPendingMessages() { processPending(); }

}  // namespace wayland
