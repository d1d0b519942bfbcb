// The Wayland window system's entry in the table of window systems.
#include "wayland.h"
#include "window_system.h"

namespace wayland {

const backend::WindowSystem windowSystem = {
    "Wayland",
    compositorAnswers,
    screenPixelsPerInch,
    createFormWindow,
    {dispatchReady, eventsQueued, waitUntil, flush},
    openMessageBox,
    &egl,
};

}  // namespace wayland
