// The message loop: X events first, timer ticks when nothing else is waiting, poll() in between.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "backend.h"
#include "timers.h"
#include "x11.h"

namespace x11 {
namespace {

using Clock = std::chrono::steady_clock;

std::map<Window, EventSink *> sinks;
Clock::time_point wakeTime = Clock::time_point::max();   // asked for by a sink through wakeBy()
Clock::time_point ticksHeldUntil = Clock::time_point::min();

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

// Delivers one tick if one was due by the given time, unless ticks are held.
bool deliverTickDueBy(Clock::time_point dueBy) {
    if (Clock::now() < ticksHeldUntil) return false;
    return timers::deliverTickDueBy(dueBy);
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
    const auto nextTick = timers::nextDeadline();
    if (nextTick != Clock::time_point::max()) until = std::min(until, std::max(nextTick, ticksHeldUntil));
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

// One pass: events first, then the windows' look at the drained queue, then at most one tick that was due
// by the given time, when still nothing is waiting. Returns whether it did anything.
bool handleWhatIsDue(Display *d, const std::function<bool()> &done, Clock::time_point dueBy) {
    drainEvents(d, done);
    if (done()) return true;
    notifyQueueDrained();
    if (done() || XEventsQueued(d, QueuedAlready)) return true;
    return deliverTickDueBy(dueBy);
}

}  // namespace

void addEventSink(Window window, EventSink *sink) { sinks[window] = sink; }

void removeEventSink(Window window) { sinks.erase(window); }

void wakeBy(Clock::time_point when) { wakeTime = std::min(wakeTime, when); }

void holdTicks(Clock::time_point until) { ticksHeldUntil = until; }

void releaseTicks() { ticksHeldUntil = Clock::time_point::min(); }

void runLoopUntil(const std::function<bool()> &done) {
    Display *d = display();
    while (!done())
        if (!handleWhatIsDue(d, done, Clock::now())) waitForEventOrTick(d);
    XFlush(d);
}

// Only the ticks due when it was called: a handler slower than its timer's period makes its next tick due
// before it returns, and taking that one too would never end.
void processPending() {
    Display *d = display();
    const auto never = [] { return false; };
    const auto calledAt = Clock::now();
    while (handleWhatIsDue(d, never, calledAt)) {
    }
    XFlush(d);
}


void RunMessageLoop(const std::function<bool()> &done) { runLoopUntil(done); }

void ProcessPending() { processPending(); }

// The loop asks done() again after every event and tick, so a handler's change is seen without a wake-up.
void WakeMessageLoop() {}

}  // namespace x11
