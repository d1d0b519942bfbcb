// Where the program's OpenGL 1.1 and GLU calls go on Linux: to the system's OpenGL (libOpenGL.so.0 and
// libGLU.so.1), or to our OpenGL 1.1 layer over OpenGL ES (platform/web/gl), as the GL binding chosen at
// start draws (choose_window_system.cpp). The program's code is compiled against the system's GL/gl.h and
// GL/glu.h as on every system; gl_calls.cpp defines the functions it calls, each passing the call on, and
// the executable links no OpenGL library.
#pragma once

#include <string>

namespace glcalls {

// Loads the system's OpenGL into the process's global scope and finds its functions there, so that a
// tracer preloaded in front of it (apitrace) sees every call. False, with why in one line
// ("libOpenGL.so.0: cannot open shared object file: ..."), when a library or one of its functions is
// missing.
bool loadSystemOpenGL(std::string &why);
// Passes the calls on to the system's OpenGL, once loaded. Until then the calls go to the layer, which
// does nothing while none of its contexts is current.
void useSystemOpenGL();

}  // namespace glcalls
