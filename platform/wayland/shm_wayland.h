// Shared-memory buffers for what the program draws with the CPU: the background and the message box.
#pragma once

#include "libraries_wayland.h"

#include <cstdint>

namespace wayland {

// An XRGB8888 buffer that frees itself once the compositor has released it: draw into pixels, attach it,
// commit, and forget it.
struct ShmBuffer {
    wl_buffer *buffer;
    std::uint32_t *pixels;
    int width, height, stride;  // stride in bytes
};

// Null when the memory cannot be had (reported on stderr).
ShmBuffer *createShmBuffer(int width, int height);

}  // namespace wayland
