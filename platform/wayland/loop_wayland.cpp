// The message loop: the compositor's events first, timer ticks when nothing else is waiting, poll() on the
// display's fd in between. Reading follows libwayland's prepare/read protocol, so that no event sits read
// but undispatched while the loop sleeps, and what was drawn is flushed before it does.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include "wayland.h"
#include "wayland_backend.h"

namespace wayland {

struct Timer {
    TTimer *owner;
    std::chrono::nanoseconds period;
    std::chrono::steady_clock::time_point deadline;
    bool ticking = false;   // its handler is running: a nested loop must not tick it again
    bool stopped = false;
};

namespace {

using Clock = std::chrono::steady_clock;

std::vector<LoopClient *> clients;
std::vector<std::unique_ptr<Timer>> timers;

// A client may add or remove clients from queueDrained(): walk a snapshot, skipping the ones gone since.
void notifyQueueDrained() {
    const std::vector<LoopClient *> snapshot = clients;
    for (LoopClient *client : snapshot)
        if (std::find(clients.begin(), clients.end(), client) != clients.end()) client->queueDrained();
}

Timer *nextTimer() {
    Timer *next = nullptr;
    for (auto &t : timers)
        if (!t->stopped && !t->ticking && (!next || t->deadline < next->deadline)) next = t.get();
    return next;
}

void forgetStoppedTimers() {
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [](const auto &t) { return t->stopped && !t->ticking; }),
                 timers.end());
}

// Delivers one tick if one is due. The next deadline follows the schedule, so ticks do not drift; when the
// loop fell a whole period behind, the missed ticks are dropped instead of piling up.
bool deliverDueTick() {
    Timer *timer = nextTimer();
    const auto now = Clock::now();
    if (!timer || timer->deadline > now) return false;
    timer->deadline += timer->period;
    if (timer->deadline <= now) timer->deadline = now + timer->period;
    timer->ticking = true;
    timer->owner->Tick();
    timer->ticking = false;
    forgetStoppedTimers();
    return true;
}

int millisecondsUntilNextTick() {
    Timer *timer = nextTimer();
    if (!timer) return -1;
    const auto left = timer->deadline - Clock::now();
    if (left <= Clock::duration::zero()) return 0;
    // Rounded up: waking a little early would only mean another, shorter sleep.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// One pass: events first, then the clients' look at the drained queue, then at most one tick when still
// nothing has arrived. Returns whether it did anything.
bool handleWhatIsDue(const std::function<bool()> &done) {
    if (pumpEvents(0) > 0 || done()) return true;
    notifyQueueDrained();
    if (done()) return true;
    return deliverDueTick();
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
        if (!handleWhatIsDue(done)) pumpEvents(millisecondsUntilNextTick());
    flush();
}

void processPending() {
    const auto never = [] { return false; };
    while (handleWhatIsDue(never)) {
    }
    flush();
}

void addLoopClient(LoopClient *client) { clients.push_back(client); }

void removeLoopClient(LoopClient *client) { clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end()); }

backend::Timer *startTimer(TTimer *owner, unsigned milliseconds) {
    auto timer = std::make_unique<Timer>();
    timer->owner = owner;
    // Like the system timer it stands in for: nothing shorter than 10 ms.
    timer->period = std::chrono::milliseconds(std::max(milliseconds, 10u));
    timer->deadline = Clock::now() + timer->period;
    timers.push_back(std::move(timer));
    return reinterpret_cast<backend::Timer *>(timers.back().get());
}

// A timer may stop from inside its own tick; it is forgotten once the tick returns.
void stopTimer(backend::Timer *timer) {
    reinterpret_cast<Timer *>(timer)->stopped = true;
    forgetStoppedTimers();
}

void runMessageLoop(const std::function<bool()> &done) { runLoopUntil(done); }

void processPendingMessages() { processPending(); }

}  // namespace wayland
