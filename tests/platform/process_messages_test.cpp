// Application->ProcessMessages() handles what was due when it was called, then returns: also when a tick's
// handler takes longer than its timer's period, so that the timer's next tick is due again before the
// handler returns.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Forms.h"

namespace {

using std::chrono::milliseconds;

struct SlowTimersCase {
    const char *name;
    unsigned interval;              // ms
    std::vector<int> handlerTimes;  // ms, one timer each
};

// A pump that kept ticking would never return: each timer stops itself after this many ticks, so that
// such a pump ends and the test can say so.
constexpr int ticksBeforeStopping = 5;

TEST(ProcessMessages, HandlesOnlyTheTicksDueWhenItWasCalled) {
    const SlowTimersCase cases[] = {
        {"a handler as fast as can be", 10, {0}},
        {"a 15 ms handler on a 10 ms timer", 10, {15}},
        {"two 15 ms handlers on 10 ms timers", 10, {15, 15}},
        {"a 50 ms handler on a 20 ms timer", 20, {50}},
    };
    for (const SlowTimersCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<TTimer>> timers;
        std::vector<int> ticks(c.handlerTimes.size(), 0);
        for (size_t i = 0; i < c.handlerTimes.size(); ++i) {
            auto timer = std::make_unique<TTimer>(nullptr);
            TTimer *self = timer.get();
            timer->SetInterval(c.interval);
            timer->SetOnTimer([self, &ticks, i, handlerTime = c.handlerTimes[i]](TObject *) {
                std::this_thread::sleep_for(milliseconds(handlerTime));
                if (++ticks[i] == ticksBeforeStopping) self->SetEnabled(false);
            });
            timers.push_back(std::move(timer));
        }
        // Two and a half periods: each timer is due once (missed ticks coalesce into one).
        std::this_thread::sleep_for(milliseconds(c.interval * 5 / 2));
        Application->ProcessMessages();
        for (size_t i = 0; i < ticks.size(); ++i)
            EXPECT_EQ(ticks[i], 1) << "timer " << i << " was due once when ProcessMessages was called";
    }
}

}  // namespace
