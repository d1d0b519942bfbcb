// The message loop of every window system under platform/winapi: the window system's events first, timer ticks only
// when no event is waiting (late ticks coalesce into one), and a sleep on the connection in between. The window system
// supplies only the reading of its events and the wait (window_system.h, EventQueue).
#pragma once

#include <chrono>
#include <functional>

namespace loop {

using Clock = std::chrono::steady_clock;

// Called each time the loop has dispatched every event that arrived, before it ticks or sleeps: the place
// to act once on a burst of events, with its final state.
class DrainListener {
public:
    virtual void queueDrained() = 0;

protected:
    ~DrainListener() = default;
};

void addDrainListener(DrainListener *listener);
void removeDrainListener(DrainListener *listener);

// Asks the loop to call the listeners again by this time even if no event arrives (one wait at most).
void wakeBy(Clock::time_point when);

// Keeps timer ticks back until releaseTicks() or the given time, whichever comes first; held ticks
// coalesce as late ones do. A window's first frame waits so for its frame to be known.
void holdTicks(Clock::time_point until);
void releaseTicks();

// Runs the loop until done() holds or quit() was called; done is asked again after every event and tick.
void runUntil(const std::function<bool()> &done);

// Handles the events that are queued and the ticks that were due when it was called, without sleeping,
// and returns (at once after a quit).
void processPending();

// Dispatches the events that have arrived, without sleeping and without ticks: so that a window that is
// already gone is known to be gone before something is shown for it.
void dispatchArrived();

// Ends every loop, the ones nested in others (a message box's) included, as Win32's WM_QUIT does: each
// loop that sees it ends, and it stays posted for the loops around it. The process's last word: it is
// never taken back.
void quit();
bool quitting();

}  // namespace loop
