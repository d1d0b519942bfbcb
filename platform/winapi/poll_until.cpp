#include "poll_until.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "report.h"

namespace loop {

// ppoll takes the time left to the nanosecond, so the wait never ends early and needs no second, shorter one.
bool pollUntil(int fd, short events, Clock::time_point deadline, const char *layer, const char *what) {
    pollfd watched{fd, events, 0};
    for (;;) {
        timespec timeout{};
        timespec *limit = nullptr;
        if (deadline != Clock::time_point::max()) {
            const auto now = Clock::now();
            if (deadline > now) {
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now).count();
                timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
                timeout.tv_nsec = static_cast<long>(ns % 1000000000);
            }
            limit = &timeout;
        }
        const int ready = ppoll(&watched, 1, limit, nullptr);
        if (ready >= 0) return ready > 0;
        if (errno != EINTR) platform::fail(layer, "cannot wait for %s: %s", what, std::strerror(errno));
    }
}

}  // namespace loop
