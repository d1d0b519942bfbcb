// The timers of the window systems' message loops: 10 ms at the shortest, ticking on schedule
// without drift, and only when the loop has nothing else to do, so that ticks the loop could not keep up
// with coalesce into one, as the system timer they stand in for does.
#pragma once

#include <chrono>

#include "backend.h"

namespace timers {

using Clock = std::chrono::steady_clock;

backend::Timer *start(backend::TimerEvents *owner, unsigned milliseconds);
// A timer may stop from inside its own tick; it is forgotten once the tick returns.
void stop(backend::Timer *timer);

// When the next timer that may tick now is due; Clock::time_point::max() when none is running.
Clock::time_point nextDeadline();

// Delivers one tick of the timer due soonest, if it was due by the given time. Returns whether it did.
bool deliverTickDueBy(Clock::time_point dueBy);

}  // namespace timers
