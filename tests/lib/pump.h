// The tests' message pump: handles the program's messages and ticks until done() holds, sleeping in between
// on the X connection (woken by the next event, or after 10 ms so that timers tick). False when done() did
// not hold within the given seconds.
#pragma once

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <functional>

#include "Forms.h"
#include "x11.h"

inline bool PumpUntil(const std::function<bool()> &done, double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Display *display = x11::display();
    for (;;) {
        Application->ProcessMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 10);
    }
}
