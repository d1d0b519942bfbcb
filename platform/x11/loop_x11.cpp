// The message loop: X events first, timer ticks when nothing else is waiting, poll() in between.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "backend.h"
#include "x11.h"

namespace backend {
struct Timer {
    TTimer *owner;
    std::chrono::nanoseconds period;
    std::chrono::steady_clock::time_point deadline;
    bool ticking = false;   // its handler is running: a nested loop must not tick it again
    bool stopped = false;
};
}  // namespace backend

namespace x11 {
namespace {

using Clock = std::chrono::steady_clock;

std::map<Window, EventSink *> sinks;
std::vector<std::unique_ptr<backend::Timer>> timers;
Clock::time_point wakeTime = Clock::time_point::max();   // asked for by a sink through wakeBy()

void dispatch(const XEvent &event) {
    auto it = sinks.find(event.xany.window);
    if (it != sinks.end()) it->second->handleEvent(event);
}

// Tells every window that the queue is empty. A handler may create or destroy windows meanwhile, so the
// walk goes on from the next window id rather than from an iterator that may have been invalidated.
void notifyQueueDrained() {
    wakeTime = Clock::time_point::max();
    for (auto it = sinks.begin(); it != sinks.end();) {
        const Window window = it->first;
        it->second->queueDrained();
        it = sinks.upper_bound(window);
    }
}

// Returns the timer that is due soonest among those that may tick now, or null.
backend::Timer *nextTimer() {
    backend::Timer *next = nullptr;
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
    backend::Timer *timer = nextTimer();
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

// Dispatches every event already queued or readable without blocking. Returns early once done() holds.
void drainEvents(Display *d, const std::function<bool()> &done) {
    while (!done() && XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        dispatch(event);
    }
}

// Sleeps until the connection has data, the next tick is due or a sink's wake time has come. What was
// drawn is flushed first, and nothing is left in Xlib's queue (poll() would not see it).
void waitForEventOrTick(Display *d) {
    XFlush(d);
    if (XPending(d)) return;
    auto until = wakeTime;
    if (backend::Timer *timer = nextTimer()) until = std::min(until, timer->deadline);
    timespec timeout{};
    timespec *wait = nullptr;
    if (until != Clock::time_point::max()) {
        const auto left = std::max(Clock::duration::zero(), until - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
        timeout.tv_nsec = static_cast<long>(ns % 1000000000);
        wait = &timeout;
    }
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    ppoll(&fd, 1, wait, nullptr);   // EINTR or a timeout: the caller looks again either way
}

// One pass: events first, then the windows' look at the drained queue, then at most one tick when still
// nothing is waiting. Returns whether it did anything.
bool handleWhatIsDue(Display *d, const std::function<bool()> &done) {
    drainEvents(d, done);
    if (done()) return true;
    notifyQueueDrained();
    if (done() || XEventsQueued(d, QueuedAlready)) return true;
    return deliverDueTick();
}

}  // namespace

void addEventSink(Window window, EventSink *sink) { sinks[window] = sink; }

void removeEventSink(Window window) { sinks.erase(window); }

void wakeBy(Clock::time_point when) { wakeTime = std::min(wakeTime, when); }

void runLoopUntil(const std::function<bool()> &done) {
    Display *d = display();
    while (!done())
        if (!handleWhatIsDue(d, done)) waitForEventOrTick(d);
    XFlush(d);
}

void processPending() {
    Display *d = display();
    const auto never = [] { return false; };
    while (handleWhatIsDue(d, never)) {
    }
    XFlush(d);
}

}  // namespace x11

namespace x11 {

using backend::Timer;

Timer *StartTimer(TTimer *owner, unsigned milliseconds) {
    auto timer = std::make_unique<Timer>();
    timer->owner = owner;
    // Like the system timer it stands in for: nothing shorter than 10 ms.
    timer->period = std::chrono::milliseconds(std::max(milliseconds, 10u));
    timer->deadline = std::chrono::steady_clock::now() + timer->period;
    timers.push_back(std::move(timer));
    return timers.back().get();
}

// A timer may stop from inside its own tick; it is forgotten once the tick returns.
void StopTimer(Timer *timer) {
    timer->stopped = true;
    forgetStoppedTimers();
}

void RunMessageLoop(const std::function<bool()> &done) { runLoopUntil(done); }

void ProcessPending() { processPending(); }

// The loop asks done() again after every event and tick, so a handler's change is seen without a wake-up.
void WakeMessageLoop() {}

}  // namespace x11
