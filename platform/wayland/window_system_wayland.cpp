// The Wayland window system's entry in the table of window systems.
#include "fonts.h"
#include "timers.h"
#include "wayland_backend.h"

namespace wayland {
namespace {

// The loop asks done() again after every event and tick, so a handler's change is seen without a wake-up.
void wakeMessageLoop() {}

}  // namespace

const backend::WindowSystem windowSystem = {
    "Wayland",
    screenPixelsPerInch,
    fonts::textHeightOf,
    createFormWindow,
    destroyFormWindow,
    formWindowHandle,
    showFormWindow,
    outerSize,
    timers::start,
    timers::stop,
    runMessageLoop,
    processPendingMessages,
    wakeMessageLoop,
    getDC,
    releaseDC,
    choosePixelFormat,
    setPixelFormat,
    swapBuffers,
    wglCreateContext,
    wglMakeCurrent,
    wglDeleteContext,
    messageBox,
};

}  // namespace wayland
