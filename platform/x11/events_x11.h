// The X11 window system's part of the message loop (window_system.h, EventQueue).
#pragma once

#include <functional>

#include "message_loop.h"

namespace x11 {

bool dispatchReady(const std::function<bool()> &done);
bool eventsQueued();
void waitUntil(loop::Clock::time_point when);
void flush();

}  // namespace x11
