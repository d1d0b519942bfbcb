#include "message_loop.h"

#include <algorithm>
#include <vector>

#include "timers.h"
#include "window_system.h"

namespace loop {
namespace {

std::vector<DrainListener *> listeners;
Clock::time_point wakeTime = Clock::time_point::max();  // asked for through wakeBy()
Clock::time_point ticksHeldUntil = Clock::time_point::min();
bool quitPosted = false;

const backend::EventQueue &events() { return backend::windowSystem().events; }

// A listener may add or remove listeners from queueDrained(): walk a snapshot, skipping the ones gone since.
void notifyQueueDrained() {
    wakeTime = Clock::time_point::max();
    const std::vector<DrainListener *> snapshot = listeners;
    for (DrainListener *listener : snapshot)
        if (std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) listener->queueDrained();
}

// Delivers one tick if one was due by the given time, unless ticks are held.
bool deliverTickDueBy(Clock::time_point dueBy) {
    if (Clock::now() < ticksHeldUntil) return false;
    return timers::deliverTickDueBy(dueBy);
}

// When the loop must look again without an event: the next tick (not before ticks are released) or a
// listener's wake time; Clock::time_point::max() for no limit.
Clock::time_point nextLook() {
    const auto nextTick = timers::nextDeadline();
    if (nextTick == Clock::time_point::max()) return wakeTime;
    return std::min(wakeTime, std::max(nextTick, ticksHeldUntil));
}

// One pass: events first, then the listeners' look at the drained queue, then at most one tick that was
// due by the given time, when still nothing is waiting. Returns whether it did anything.
bool handleWhatIsDue(const std::function<bool()> &done, Clock::time_point dueBy) {
    const bool dispatched = events().dispatchReady(done);
    if (done()) return true;
    notifyQueueDrained();
    if (done() || events().eventsQueued()) return true;
    return deliverTickDueBy(dueBy) || dispatched;
}

}  // namespace

void addDrainListener(DrainListener *listener) { listeners.push_back(listener); }

void removeDrainListener(DrainListener *listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void wakeBy(Clock::time_point when) { wakeTime = std::min(wakeTime, when); }

void holdTicks(Clock::time_point until) { ticksHeldUntil = until; }

void releaseTicks() { ticksHeldUntil = Clock::time_point::min(); }

void runUntil(const std::function<bool()> &done) {
    const auto ended = [&done] { return quitPosted || done(); };
    while (!ended())
        if (!handleWhatIsDue(ended, Clock::now())) events().waitUntil(nextLook());
    events().flush();
}

// Only the ticks due when it was called: a handler slower than its timer's period makes its next tick due
// before it returns, and taking that one too would never end.
void processPending() {
    const auto calledAt = Clock::now();
    while (!quitPosted && handleWhatIsDue(quitting, calledAt)) {
    }
    events().flush();
}

void dispatchArrived() { events().dispatchReady(quitting); }

void quit() { quitPosted = true; }

bool quitting() { return quitPosted; }

}  // namespace loop
