// The X11 window system's entry in the table of window systems.
#include "x11.h"

namespace x11 {

const backend::WindowSystem windowSystem = {
    "X11",
    ScreenPixelsPerInch,
    CreateFormWindow,
    DestroyFormWindow,
    FormWindowHandle,
    ShowFormWindow,
    OuterSize,
    StartTimer,
    StopTimer,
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
