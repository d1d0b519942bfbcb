// A window system without windows, for drawing the real program's scene offscreen: the component
// library's backend and the Win32-style calls over an EGL pbuffer on Mesa's surfaceless platform.
// Built twice: with OFFSCREEN_FIXEDGL the rendering context is an OpenGL ES 2.0 context with our OpenGL
// 1.1 layer on it, as the browser build will have; without, it is Mesa's own desktop OpenGL.
#pragma once

#include <cstdint>
#include <vector>

class TForm;

namespace offscreen {

// Gives the form's window this outer size (there is no frame: the client size), which reaches its
// OnResize. The pbuffer stays as large as the largest window.
void resizeWindow(TForm *form, int width, int height);

// RGBA, 8 bits a channel, rows from the bottom up, of the lower-left width x height pixels that the
// current context has drawn.
std::vector<std::uint8_t> readPixels(int width, int height);

constexpr int largestWidth = 1024, largestHeight = 768;

}  // namespace offscreen
