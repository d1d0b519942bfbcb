// A window of a chosen X visual on the program's own connection, with the record the Win32-style calls
// take as its handle; destroyed the way the form's window is (GLX drawable first).
#pragma once

#include <X11/Xlib.h>

#include "x11.h"

class TestWindow {
public:
    explicit TestWindow(VisualID visual = 0);  // 0: the screen's default visual
    ~TestWindow();
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;

    HWND handle() { return &record_; }
    Window xid() const { return record_.xid; }
    static constexpr int width = 64, height = 48;

    // Maps the window and waits (at most 5 s on an idle machine, tests/lib/time_limit.h) until it is
    // viewable; returns whether it is.
    bool show();

private:
    x11::WindowRecord record_;
    Colormap colormap_ = 0;
};
