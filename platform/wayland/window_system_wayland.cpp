// The Wayland window system's entry in the table of window systems.
#include <string>

#include "wayland.h"
#include "window_system.h"

namespace wayland {

// The probe the choice makes (choose_window_system.cpp): nothing when a compositor was connected to, else
// why none could be.
std::string whyUnusable() { return connectIfReachable() ? std::string() : whyUnreachable(); }

// Declared where the window system is chosen (choose_window_system.cpp).
extern const backend::WindowSystem windowSystem = {
    "Wayland",        screenPixelsPerInch,
    createFormWindow, {dispatchReady, eventsQueued, waitUntil, flush},
    openMessageBox,   &egl,
    &eglES,
};

}  // namespace wayland
