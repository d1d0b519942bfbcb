// The X11 window system's form windows and screen resolution, for its table (window_system_x11.cpp).
#pragma once

#include "form_window.h"

namespace x11 {

backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);

// Xft.dpi where the X resources set it (desktops keep it in sync with their scaling), else 96.
int screenPixelsPerInch();

}  // namespace x11
