// What scene_frames draws and the test compares: the window sizes (the program's own first, then the sizes
// its window takes under window managers, then a square, a wide and a tall one) and the file names.
#pragma once

#include <string>

namespace gllayertest {

struct WindowSize {
    int width, height;
};

constexpr WindowSize kWindowSizes[] = {{426, 293}, {428, 318}, {885, 609}, {400, 400}, {600, 300}, {240, 480}};

// A frame drawn after light 0 was placed again under a pose, at the first size.
constexpr const char kPosedLightPicture[] = "posed-light";

inline std::string PictureName(const WindowSize &size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace gllayertest
