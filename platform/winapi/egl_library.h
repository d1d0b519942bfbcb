// EGL (libEGL.so.1), loaded at run time rather than linked, for the window systems that draw through it:
// Wayland always, X11 for OpenGL ES. Every file that calls EGL includes this header: it routes each EGL
// function through a pointer that load() fills.
#pragma once

#include <EGL/egl.h>

#include <string>

#include "library_loader.h"

// clang-format off
#define BOXVIEW_EGL_FUNCTIONS(X)                                                                               \
    X(eglBindAPI) X(eglCreateContext) X(eglCreatePlatformWindowSurface) X(eglDestroyContext)                  \
    X(eglDestroySurface) X(eglGetConfigAttrib) X(eglGetConfigs) X(eglGetError) X(eglGetPlatformDisplay)       \
    X(eglGetProcAddress) X(eglInitialize) X(eglMakeCurrent) X(eglSwapBuffers) X(eglSwapInterval)
// clang-format on

namespace egl {
struct Functions {
    BOXVIEW_EGL_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION)
};
extern Functions functions;

// Loads libEGL once, into the global scope, so that a tracer preloaded in front of it still sees the
// calls; false, with why in one line ("libEGL.so.1: cannot open shared object file: ..."), when it or
// one of its functions is missing.
bool load(std::string &why);
}  // namespace egl

#define eglBindAPI(...) ::egl::functions.eglBindAPI(__VA_ARGS__)
#define eglCreateContext(...) ::egl::functions.eglCreateContext(__VA_ARGS__)
#define eglCreatePlatformWindowSurface(...) ::egl::functions.eglCreatePlatformWindowSurface(__VA_ARGS__)
#define eglDestroyContext(...) ::egl::functions.eglDestroyContext(__VA_ARGS__)
#define eglDestroySurface(...) ::egl::functions.eglDestroySurface(__VA_ARGS__)
#define eglGetConfigAttrib(...) ::egl::functions.eglGetConfigAttrib(__VA_ARGS__)
#define eglGetConfigs(...) ::egl::functions.eglGetConfigs(__VA_ARGS__)
#define eglGetError(...) ::egl::functions.eglGetError(__VA_ARGS__)
#define eglGetPlatformDisplay(...) ::egl::functions.eglGetPlatformDisplay(__VA_ARGS__)
#define eglGetProcAddress(...) ::egl::functions.eglGetProcAddress(__VA_ARGS__)
#define eglInitialize(...) ::egl::functions.eglInitialize(__VA_ARGS__)
#define eglMakeCurrent(...) ::egl::functions.eglMakeCurrent(__VA_ARGS__)
#define eglSwapBuffers(...) ::egl::functions.eglSwapBuffers(__VA_ARGS__)
#define eglSwapInterval(...) ::egl::functions.eglSwapInterval(__VA_ARGS__)
