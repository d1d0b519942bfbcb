// GLX (libGLX.so.0), loaded when X11 draws with desktop OpenGL rather than linked: on a machine with only
// OpenGL ES, and no GLX library, the program still starts and draws through EGL (egl_x11.cpp). The GLX
// files include this header in place of <GL/glx.h>: it routes each GLX function they call through a
// pointer that loadGLX() fills.
#pragma once

#include <GL/glx.h>

#include <string>

#include "library_loader.h"

// clang-format off
#define BOXVIEW_GLX_FUNCTIONS(X)                                                                               \
    X(glXChooseFBConfig) X(glXCreateNewContext) X(glXCreateWindow) X(glXDestroyContext) X(glXDestroyWindow)   \
    X(glXGetFBConfigAttrib) X(glXGetFBConfigs) X(glXGetVisualFromFBConfig) X(glXMakeContextCurrent)           \
    X(glXQueryExtension) X(glXQueryVersion) X(glXSwapBuffers)
// clang-format on

namespace x11 {
struct GLXFunctions {
    BOXVIEW_GLX_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};
extern GLXFunctions glxFunctions;

// Loads libGLX once, into the global scope, so that a tracer preloaded in front of it still sees the
// calls; false, with why in one line, when it or one of its functions is missing.
bool loadGLX(std::string &why);
}  // namespace x11

#define glXChooseFBConfig(...) ::x11::glxFunctions.glXChooseFBConfig(__VA_ARGS__)
#define glXCreateNewContext(...) ::x11::glxFunctions.glXCreateNewContext(__VA_ARGS__)
#define glXCreateWindow(...) ::x11::glxFunctions.glXCreateWindow(__VA_ARGS__)
#define glXDestroyContext(...) ::x11::glxFunctions.glXDestroyContext(__VA_ARGS__)
#define glXDestroyWindow(...) ::x11::glxFunctions.glXDestroyWindow(__VA_ARGS__)
#define glXGetFBConfigAttrib(...) ::x11::glxFunctions.glXGetFBConfigAttrib(__VA_ARGS__)
#define glXGetFBConfigs(...) ::x11::glxFunctions.glXGetFBConfigs(__VA_ARGS__)
#define glXGetVisualFromFBConfig(...) ::x11::glxFunctions.glXGetVisualFromFBConfig(__VA_ARGS__)
#define glXMakeContextCurrent(...) ::x11::glxFunctions.glXMakeContextCurrent(__VA_ARGS__)
#define glXQueryExtension(...) ::x11::glxFunctions.glXQueryExtension(__VA_ARGS__)
#define glXQueryVersion(...) ::x11::glxFunctions.glXQueryVersion(__VA_ARGS__)
#define glXSwapBuffers(...) ::x11::glxFunctions.glXSwapBuffers(__VA_ARGS__)
