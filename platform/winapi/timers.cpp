#include "timers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace backend {

struct Timer {
    backend::TimerEvents *owner;
    std::chrono::nanoseconds period;
    timers::Clock::time_point deadline;
    bool ticking = false;  // its handler is running: a nested loop must not tick it again
    bool stopped = false;
};

}  // namespace backend

namespace timers {
namespace {

using backend::Timer;

std::vector<std::unique_ptr<Timer>> running;

// The timer that is due soonest among those that may tick now, or null.
Timer *nextTimer() {
    Timer *next = nullptr;
    for (auto &t : running)
        if (!t->stopped && !t->ticking && (!next || t->deadline < next->deadline)) next = t.get();
    return next;
}

void forgetStoppedTimers() {
    running.erase(
        std::remove_if(running.begin(), running.end(), [](const auto &t) { return t->stopped && !t->ticking; }),
        running.end());
}

}  // namespace

Timer *start(backend::TimerEvents *owner, unsigned milliseconds) {
    auto timer = std::make_unique<Timer>();
    timer->owner = owner;
    // Like the system timer it stands in for: nothing shorter than 10 ms.
    timer->period = std::chrono::milliseconds(std::max(milliseconds, 10u));
    timer->deadline = Clock::now() + timer->period;
    running.push_back(std::move(timer));
    return running.back().get();
}

void stop(Timer *timer) {
    timer->stopped = true;
    forgetStoppedTimers();
}

Clock::time_point nextDeadline() {
    const Timer *timer = nextTimer();
    return timer ? timer->deadline : Clock::time_point::max();
}

// The next deadline follows the schedule, so ticks do not drift; when the loop fell a whole period behind,
// the missed ticks are dropped instead of piling up.
bool deliverTickDueBy(Clock::time_point dueBy) {
    Timer *timer = nextTimer();
    if (!timer || timer->deadline > dueBy) return false;
    const auto now = Clock::now();
    timer->deadline += timer->period;
    if (timer->deadline <= now) timer->deadline = now + timer->period;
    timer->ticking = true;
    timer->owner->Tick();
    timer->ticking = false;
    forgetStoppedTimers();
    return true;
}

}  // namespace timers
