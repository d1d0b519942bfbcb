// The C++ tests' time limits, stretched by the factor the shell tests use (tests/lib/wait.sh's
// time_scale: WAIT_SCALE times the machine's load per core), which with-xvfb and with-wayland pass on in
// TEST_TIME_SCALE. A limit is written as it would be on an idle machine.
#pragma once

#include <chrono>
#include <cstdlib>

inline double testTimeScale() {
    const char *set = std::getenv("TEST_TIME_SCALE");
    const double scale = set ? std::atof(set) : 1.0;
    return scale > 1.0 ? scale : 1.0;
}

// When a wait of the given length on an idle machine gives up, from now.
inline std::chrono::steady_clock::time_point giveUpAfter(std::chrono::seconds idle) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(idle * testTimeScale());
}

inline unsigned scaledSeconds(unsigned idle) { return static_cast<unsigned>(idle * testTimeScale() + 0.5); }
