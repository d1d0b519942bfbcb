// A window system (X11, Wayland, the browser's page), as the component library and the Win32-style calls
// use it: only what differs from one window system to the next. One table per backend, filled by the
// backend itself (GLFW's way), with the OpenGL binding as a table of its own (gl_system.h). The one the
// process runs on is chosen at start, on Linux by choose_window_system.cpp, which knows every table and
// how to probe each; the browser has only its own. Fonts, timers, the loop's skeleton, device contexts,
// the pixel-format and context rules and the message box's model are the same on every window system and
// are not in the table.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "backend.h"
#include "form_window.h"
#include "message_box.h"
#include "message_loop.h"

namespace backend {

struct GLSystem;

// How the loop (message_loop.cpp) reads a window system's events.
struct EventQueue {
    // Dispatches every event that is queued or can be read without waiting, stopping early once done()
    // holds. Returns whether it dispatched any.
    bool (*dispatchReady)(const std::function<bool()> &done);
    // Whether events are queued, read but not yet dispatched.
    bool (*eventsQueued)();
    // Sends what was asked of the system, then sleeps until events can be read or the time has come
    // (Clock::time_point::max(): no limit). May dispatch what it reads.
    void (*waitUntil)(loop::Clock::time_point when);
    // Sends what was asked of the system.
    void (*flush)();
};

struct WindowSystem {
    const char *name;  // "X11", "Wayland", as the line that says none can be used names it
    int (*screenPixelsPerInch)();
    // Creates a form's window, hidden. A window that cannot be created ends the program (exit code 1).
    FormWindow *(*createFormWindow)(FormEvents *form, const FormWindowParams &params);
    EventQueue events;
    // Shows the model's box, laid out and drawn, and feeds it the user's input until it is destroyed; null
    // when it cannot be shown, after saying why on stderr.
    std::unique_ptr<msgbox::BoxWindow> (*openMessageBox)(msgbox::Model &model);
    const GLSystem *gl;  // desktop OpenGL
    // OpenGL ES 2 with our OpenGL 1.1 layer over it, for where there is no desktop OpenGL; null where the
    // window system has none.
    const GLSystem *glES = nullptr;
};

// The window system of this process, chosen on first use and kept for the process's life.
const WindowSystem &windowSystem();

}  // namespace backend
