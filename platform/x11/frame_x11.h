// The frame a window manager puts around a form's window: what _NET_FRAME_EXTENTS says, or, from a
// reparenting window manager that says nothing (twm), what the window's top-level ancestor adds, as
// xwininfo -frame measures it. Around a change of the maximised state the window manager changes the
// frame and the size in separate events, in either order: the frame tells when both have arrived, or
// when a short time has passed.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <chrono>

namespace x11 {

using Extents = std::array<long, 4>;  // left, right, top, bottom

class Frame {
public:
    explicit Frame(Window client) : client_(client) {}

    // Reads the frame as it is now.
    void read();
    // The window is about to be shown: whether the window manager says it publishes the extents.
    void showing();
    // What the events of the client window tell.
    void clientResized();
    void reparented() { reframe_ = reframe_ || !published_; }
    void propertyChanged(Atom property);
    // Measures the ancestors again if events since asked for it; call once the event queue is drained.
    void update();

    const Extents &extents() const { return extents_; }
    // Whether the window manager has told the frame, or will tell nothing.
    bool known() const { return published_ || !wmPublishes_; }
    // Since the last call: whether the frame changed.
    bool takeChanged();
    // Whether the size and the frame are still on their way after a change of the maximised state, and
    // until when to wait for them.
    bool settling() const;
    std::chrono::steady_clock::time_point settleUntil() const { return settleUntil_; }
    // The size and the frame have arrived, or the wait for them is over.
    void stopSettling() { settling_ = false; }

private:
    void readExtents();
    void measureAncestors();
    void set(const Extents &now);
    void readMaximisedState();

    Window client_;
    Extents extents_{};
    bool changed_ = false;
    bool published_ = false;    // the frame is the window manager's _NET_FRAME_EXTENTS
    bool wmPublishes_ = false;  // the window manager says it sets them (known from the show on)
    bool reframe_ = false;      // measure the frame of a window manager that sets none, again
    bool maximised_ = false;
    bool settling_ = false, settledSize_ = false, settledFrame_ = false;
    std::chrono::steady_clock::time_point settleUntil_;
};

}  // namespace x11
