// The page's events and the loop's waits. The page's handlers (a change of devicePixelRatio, the message
// box's <dialog> closing) only queue an event and wake the loop; the loop reads them between its ticks,
// so every handler of the program runs from the loop, one at a time, as on the desktop.
//
// A wait is a return to the browser: ASYNCIFY unwinds the program's stack at the wait and rewinds it when
// the timeout or an event wakes it, so the browser draws, runs its handlers and stays responsive while the
// program's loop, or its modal message box, is "blocked".
//
// pagehide is the exception. A page the browser keeps in its back/forward cache (persisted) is only put
// away, to be shown again as it was by Back or Forward: the form stays and its ticks stop until the
// pageshow that brings it back (a cached page the browser evicts later is dropped with no event). Any other
// pagehide means the page may never run again, so the form is closed from the handler itself, once. The
// loop is asleep then (nothing else runs on the page's thread), and neither waits for anything.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "web.h"

// clang-format off
EM_JS(void, boxview_page_listen, (), {
    Module.boxviewEvents = [];
    // A change of ratio is one event however often it is noticed: by the media query, or by the look at
    // the queue on every pass of the loop (not every change fires the query: DevTools' device emulation
    // changes the ratio silently).
    Module.boxviewRatio = devicePixelRatio;
    Module.boxviewNoticeRatio = () => {
        if (devicePixelRatio === Module.boxviewRatio) return;
        Module.boxviewRatio = devicePixelRatio;
        Module.boxviewEvents.push(1);
    };
    Module.boxviewQueue = (event) => {
        Module.boxviewEvents.push(event);
        if (Module.boxviewWake) Module.boxviewWake();
    };
    // A media query for the present ratio changes once the ratio does; then one for the new ratio.
    const watchRatio = () => {
        matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => {
            Module.boxviewNoticeRatio();
            if (Module.boxviewWake) Module.boxviewWake();
            watchRatio();
        }, {once: true});
    };
    watchRatio();
    addEventListener('pagehide', (event) => _boxview_page_hidden(event.persisted));
    addEventListener('pageshow', (event) => {
        if (event.persisted) Module.boxviewQueue(4);
    });
});

EM_JS(int, boxview_page_take_event, (), {
    Module.boxviewNoticeRatio();
    return Module.boxviewEvents.length ? Module.boxviewEvents.shift() : 0;
});

EM_JS(int, boxview_page_events_queued, (), {
    Module.boxviewNoticeRatio();
    return Module.boxviewEvents.length > 0;
});

// Sleeps for the given milliseconds (negative: until an event comes) or until an event comes.
EM_ASYNC_JS(void, boxview_page_wait, (double milliseconds), {
    if (Module.boxviewEvents.length) return;
    await new Promise((resolve) => {
        const timeout = milliseconds >= 0 ? setTimeout(() => Module.boxviewWake(), milliseconds) : 0;
        Module.boxviewWake = () => {
            clearTimeout(timeout);
            Module.boxviewWake = null;
            resolve();
        };
    });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void boxview_page_hidden(bool persisted) {
    static bool closed = false;
    if (persisted) {
        loop::holdTicks(loop::Clock::time_point::max());
    } else if (!closed) {
        closed = true;
        web::pageHidden();
    }
}

namespace web {
namespace {

void dispatch(PageEvent event) {
    switch (event) {
    case PageEvent::resolutionChanged: resolutionChanged(); break;
    case PageEvent::messageBoxClosed: messageBoxClosed(); break;
    case PageEvent::contextRestored: contextRestored(); break;
    case PageEvent::shownAgain: loop::releaseTicks(); break;
    case PageEvent::none: break;
    }
}

}  // namespace

void listenToPage() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    boxview_page_listen();
}

bool dispatchReady(const std::function<bool()> &done) {
    listenToPage();
    bool dispatched = false;
    while (!done()) {
        const auto event = static_cast<PageEvent>(boxview_page_take_event());
        if (event == PageEvent::none) break;
        dispatch(event);
        dispatched = true;
    }
    return dispatched;
}

bool eventsQueued() {
    listenToPage();
    return boxview_page_events_queued() != 0;
}

void waitUntil(loop::Clock::time_point when) {
    listenToPage();
    if (when == loop::Clock::time_point::max()) {
        boxview_page_wait(-1);
        return;
    }
    const auto left = std::chrono::duration<double, std::milli>(when - loop::Clock::now()).count();
    boxview_page_wait(std::max(0.0, std::ceil(left)));
}

// The browser presents what was drawn when the program returns to it (at the next wait).
void flush() {}

}  // namespace web
