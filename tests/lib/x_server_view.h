// What the X server itself says about a window, for the tests that compare the program with it: the pixels
// it holds for the window, and the window's outer size.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <vector>

namespace xview {

// A window's pixels, read back with XGetImage, whatever the visual's channel layout.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::array<float, 3>> rgb;  // row by row from the top, each channel in [0, 1]

    const std::array<float, 3> &at(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

// Empty when the window cannot be read: gone, or not viewable (the server keeps no pixels for it then).
Pixels readPixels(Display *d, Window window);

struct Size {
    int width = 0, height = 0;
};

// The window's size plus the frame the window manager reports in _NET_FRAME_EXTENTS (none without a
// window manager); 0x0 when the window is gone.
Size outerSize(Display *d, Window window);

}  // namespace xview
