// The X11 window system's entry in the table of window systems.
#include <cstdlib>
#include <string>

#include "egl_x11.h"
#include "events_x11.h"
#include "form_x11.h"
#include "glx_x11.h"
#include "msgbox_x11.h"
#include "window_system.h"

namespace x11 {

// The probe the choice makes (choose_window_system.cpp): nothing when DISPLAY names a server to connect
// to, else why there is none.
std::string whyUnusable() {
    const char *name = std::getenv("DISPLAY");
    return name && *name ? std::string() : "DISPLAY is not set";
}

// Declared where the window system is chosen (choose_window_system.cpp).
extern const backend::WindowSystem windowSystem = {
    "X11",
    screenPixelsPerInch,
    createFormWindow,
    {dispatchReady, eventsQueued, waitUntil, flush},
    openMessageBox,
    &glx,
    &eglES,
};

}  // namespace x11
