// The X11 window system's entry in the table of window systems.
#include "fonts.h"
#include "timers.h"
#include "x11.h"

namespace x11 {

const backend::WindowSystem windowSystem = {
    "X11",
    ScreenPixelsPerInch,
    fonts::textHeightOf,
    CreateFormWindow,
    DestroyFormWindow,
    FormWindowHandle,
    ShowFormWindow,
    OuterSize,
    timers::start,
    timers::stop,
    RunMessageLoop,
    ProcessPending,
    WakeMessageLoop,
    GetDC,
    ReleaseDC,
    ChoosePixelFormat,
    SetPixelFormat,
    SwapBuffers,
    wglCreateContext,
    wglMakeCurrent,
    wglDeleteContext,
    MessageBoxA,
};

}  // namespace x11
