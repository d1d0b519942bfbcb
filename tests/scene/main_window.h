// The program's real main window for the scene tests: Form1 is built exactly as the program builds it
// (window, pixel format, rendering context, render state), then driven through its public methods and
// through the X server. The tests run without a window manager, so outer size equals client size and the
// viewport's pixels are the window's pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace scenetest {

// Builds Form1 before the tests and closes and frees it after them, as the program's run would.
class MainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

// Resizes the window through the X server and waits until the form reports the new outer size.
bool ResizeOuter(int width, int height);

// Maps the window (needed to read its pixels back) and waits until it is viewable.
bool ShowAndWait();

// The window's pixels as the X server shows them, with y counted from the bottom like OpenGL's.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::array<float, 3>> rgb;  // row-major from the bottom row, each channel in [0, 1]

    const std::array<float, 3> &At(int x, int y) const { return rgb[static_cast<size_t>(y * width + x)]; }
};

// Reads back what the last buffer swap presented in the window.
Picture CaptureWindow();

// The window's outer size as the X server reports it: its size plus _NET_FRAME_EXTENTS, if any.
struct OuterSize {
    int width = 0, height = 0;
};
OuterSize OuterSizeFromTheServer();

// Colour tolerance per channel for the window's visual, by piglit's rule: 3 / 2^bits.
std::array<float, 3> ColourTolerance();

}  // namespace scenetest
