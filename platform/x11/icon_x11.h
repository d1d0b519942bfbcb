// The program's icon on its X windows.
#pragma once

#include <X11/Xlib.h>

namespace x11 {

// Sets _NET_WM_ICON, which taskbars, window switchers and frames show, to the 48x48 icon.
void setWindowIcon(Display *display, Window window);

}  // namespace x11
