// The X11 window system's entry in the table of window systems.
#include <cstdlib>

#include "events_x11.h"
#include "form_x11.h"
#include "glx_x11.h"
#include "msgbox_x11.h"
#include "window_system.h"

namespace x11 {
namespace {

bool answers() {
    const char *name = std::getenv("DISPLAY");
    return name && *name;
}

}  // namespace

const backend::WindowSystem windowSystem = {
    "X11",
    answers,
    screenPixelsPerInch,
    createFormWindow,
    {dispatchReady, eventsQueued, waitUntil, flush},
    openMessageBox,
    &glx,
};

}  // namespace x11
