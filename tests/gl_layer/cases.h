// What scene_frames draws and the test compares: the window sizes (the program's own first, then the sizes
// its window takes under window managers, then a square, a wide and a tall one) and the file names.
#pragma once

#include <string>

namespace gllayertest {

struct WindowSize {
    int width, height;
};

constexpr WindowSize windowSizes[] = {{426, 293}, {428, 318}, {885, 609}, {400, 400}, {600, 300}, {240, 480}};

// A frame drawn after light 0 was placed again under a pose, at the first size.
constexpr const char posedLightPicture[] = "posed-light";

// For the layer's build with --unsupported-calls, at the first size after the posed-light frame: the
// picture after a glClear of colour, depth and stencil, then after a quad drawn behind where the box was.
constexpr const char clearedPicture[] = "cleared-with-stencil", drawnAfterClearPicture[] = "drawn-after-clear";

// What a frame costs, written by the layer's plain build (frameCostFile): "allocations-per-frame N", the
// C++ allocations (operator new: the layer's and the program's) of a frame drawn again at the same size.
constexpr const char frameCostFile[] = "frame-cost.txt";

inline std::string pictureName(const WindowSize &size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace gllayertest
