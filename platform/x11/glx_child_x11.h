// An X window's visual is fixed when it is created, so a pixel format of another visual draws to a child
// window of that visual covering the client area; the form's window keeps its events, frame and size.
#pragma once

#include "glx_library_x11.h"
#include "x11.h"

namespace x11 {

// Creates the window's child of the configuration's visual, mapped with it, and records it in the window;
// false when it cannot be made.
bool createGLChild(Display *d, WindowRecord *window, GLXFBConfig config, int width, int height);
void destroyGLChild(WindowRecord *window);

}  // namespace x11
