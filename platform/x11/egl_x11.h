// The X11 window system's OpenGL ES binding (EGL), for its table (window_system_x11.cpp).
#pragma once

#include "gl_system.h"

namespace x11 {

extern const backend::GLSystem eglES;

}  // namespace x11
