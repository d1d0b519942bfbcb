// A form's window on a window system, as the component library sees it. Each backend derives its own
// (form_x11.cpp, form_wayland.cpp, form_web.cpp) and keeps its native window and the record behind HWND;
// what they share is how the form hears of size changes (once per burst of events, when the loop has
// drained them) and the hold on the first frame after the show.
#pragma once

#include "backend.h"
#include "handles.h"
#include "message_loop.h"

namespace backend {

struct FormWindow : loop::DrainListener {
    virtual ~FormWindow();
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;

    HWND handle() const { return handle_; }
    virtual void show() = 0;
    // The client area plus the frame around it, in pixels.
    virtual void outerSize(int &width, int &height) const = 0;

protected:
    explicit FormWindow(FormEvents *form);
    void setHandle(HWND handle) { handle_ = handle; }

    // The outer size may have changed since the form last heard of it.
    void sizeMayHaveChanged() { sizeChanged_ = true; }
    // The form reads its first size itself, once the window exists.
    void sizeKnownToTheForm() { sizeChanged_ = false; }
    // Whether the rest of a change is still on its way (a window manager sends the size and the frame
    // apart): the form hears of it later.
    virtual bool sizeStillSettling() { return false; }
    void tellCloseRequested() const;
    // The window is gone for good (another client destroyed it): the form closes, and every loop ends,
    // a message box's too, as the program must (loop::quit).
    void tellWindowDestroyed() const;

    // The first frame after the show waits, a bounded time, until the window is ready for it: ticks are held
    // (loop::holdTicks) until readyForFirstFrame() holds with no size change pending, or the time is up.
    void holdFirstFrame();
    // Still holding the first frame, and within the time it may wait.
    bool beforeFirstFrame() const;
    virtual bool readyForFirstFrame() const { return true; }

    // Tells the form its outer size, once, if it may have changed and has settled; then lets the first frame
    // go once the window is ready for it.
    void queueDrained() override;

private:
    FormEvents *form_;
    HWND handle_ = nullptr;
    bool sizeChanged_ = false;
    bool awaitingFirstFrame_ = false;  // shown, ticks held until the window is ready for its first frame
    loop::Clock::time_point firstFrameBy_;
};

}  // namespace backend
