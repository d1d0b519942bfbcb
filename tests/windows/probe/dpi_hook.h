// What dpi_probe hands the hook it sets in the window's thread (dpi_hook.cpp), by name: the resolution
// and suggested rectangle of one WM_DPICHANGED, the message that asks the hook to send it, and the event
// the hook sets once the window has handled it.
#pragma once

#include <windows.h>

struct DpiChange {
    UINT pixelsPerInch;
    RECT suggested;
};

constexpr const char *dpiChangeMapping = "boxview-dpi-probe-change";
constexpr const char *dpiChangeMessage = "boxview-dpi-probe-send";
constexpr const char *dpiChangeDone = "boxview-dpi-probe-done";

// In dpi_hook.dll: sets the hook on the thread, returns it (null when it cannot be set).
using InstallDpiHook = HHOOK (*)(DWORD thread);
