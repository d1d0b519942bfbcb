// The message loop: X events first, timer ticks when nothing else is waiting, poll() in between.
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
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

void dispatch(const XEvent &event) {
    auto it = sinks.find(event.xany.window);
    if (it != sinks.end()) it->second->handleEvent(event);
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
// loop fell behind, the missed ticks are dropped instead of piling up.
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

void waitForEventOrTick(Display *d) {
    XFlush(d);
    if (XPending(d)) return;   // reading the socket may have queued events
    timespec timeout{};
    timespec *wait = nullptr;
    if (backend::Timer *timer = nextTimer()) {
        const auto left = std::max(Clock::duration::zero(), timer->deadline - Clock::now());
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
        timeout.tv_nsec = static_cast<long>(ns % 1000000000);
        wait = &timeout;
    }
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    if (ppoll(&fd, 1, wait, nullptr) < 0 && errno != EINTR) return;
}

}  // namespace

void addEventSink(Window window, EventSink *sink) { sinks[window] = sink; }

void removeEventSink(Window window) { sinks.erase(window); }

void runLoopUntil(const std::function<bool()> &done) {
    Display *d = display();
    while (!done()) {
        drainEvents(d, done);
        if (done()) break;
        if (deliverDueTick()) continue;
        waitForEventOrTick(d);
    }
    XFlush(d);
}

void processPending() {
    Display *d = display();
    const auto never = [] { return false; };
    drainEvents(d, never);
    while (deliverDueTick()) drainEvents(d, never);
    XFlush(d);
}

}  // namespace x11

namespace backend {

Timer *StartTimer(TTimer *owner, unsigned milliseconds) {
    auto timer = std::make_unique<Timer>();
    timer->owner = owner;
    timer->period = std::chrono::milliseconds(milliseconds);
    timer->deadline = std::chrono::steady_clock::now() + timer->period;
    x11::timers.push_back(std::move(timer));
    return x11::timers.back().get();
}

// A timer may stop from inside its own tick; it is forgotten once the tick returns.
void StopTimer(Timer *timer) {
    timer->stopped = true;
    x11::forgetStoppedTimers();
}

void RunMessageLoop() {
    x11::runLoopUntil([] { return Application->Terminated(); });
}

void ProcessPending() { x11::processPending(); }

void WakeMessageLoop() {}

}  // namespace backend
