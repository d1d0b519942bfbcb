// The one wait on a connection's file descriptor with a deadline, for the Linux window systems (X11,
// Wayland): the loop's sleep and the bounded waits for an answer alike.
#pragma once

#include "message_loop.h"

namespace loop {

// Waits until FD is ready for EVENTS (POLLIN, POLLOUT) or the deadline has come: Clock::time_point::max()
// for no limit, a time already past only looks. A signal does not cut the wait short. Any other refusal
// would repeat at once, so it ends the program with one line, "LAYER: cannot wait for WHAT: reason".
// Returns whether FD is ready; a hang-up or an error on it counts as ready, and the read then names it.
bool pollUntil(int fd, short events, Clock::time_point deadline, const char *layer, const char *what);

}  // namespace loop
