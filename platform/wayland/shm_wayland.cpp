// Shared-memory buffers: a memfd of the buffer's size, mapped here and by the compositor.
#include "shm_wayland.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "report.h"
#include "wayland.h"

namespace wayland {
namespace {

// Widened before multiplying, so the product is not limited to int. Mapping and unmapping both
// take their length from here.
std::size_t bytesOf(const ShmBuffer &b) {
    return static_cast<std::size_t>(b.stride) * static_cast<std::size_t>(b.height);
}

// Runs on the compositor's release event and ends the buffer's life: the ShmBuffer and its pixels
// must not be touched afterwards.
void released(void *data, wl_buffer *buffer) {
    auto *b = static_cast<ShmBuffer *>(data);
    wl_buffer_destroy(buffer);
    munmap(b->pixels, bytesOf(*b));
    delete b;
}
const wl_buffer_listener bufferListener = {released};

}  // namespace

ShmBuffer *createShmBuffer(int width, int height) {
    // An empty mapping and an empty wl_buffer are both errors, so 0x0 becomes 1x1 with a stride of
    // 4.
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto *b = new ShmBuffer{nullptr, nullptr, width, height, width * 4};
    const std::size_t size = bytesOf(*b);
    const int fd = memfd_create("boxview-shm", MFD_CLOEXEC);
    void *pixels = MAP_FAILED;
    // A new memfd has length 0, and touching mapped pages beyond its end would raise SIGBUS.
    if (fd >= 0 && ftruncate(fd, static_cast<off_t>(size)) == 0)
        pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        // Reported before close, which could change errno.
        platform::reportError("Wayland", "cannot allocate a %dx%d buffer: %s", width, height, std::strerror(errno));
        if (fd >= 0) close(fd);
        delete b;
        return nullptr;
    }
    b->pixels = static_cast<std::uint32_t *>(pixels);
    wl_shm_pool *pool = wl_shm_create_pool(globals().shm, fd, static_cast<int32_t>(size));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, b->stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive in the compositor, and the mapping keeps it here,
    // so neither pool nor descriptor is needed further.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer, &bufferListener, b);
    return b;
}

void attachBackground(wl_surface *surface, int width, int height, colours::Rgb colour) {
    ShmBuffer *b = createShmBuffer(width, height);
    if (!b) return;
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    const std::uint32_t pixel = 0xFF000000u | static_cast<std::uint32_t>(colour.red) << 16 |
                                static_cast<std::uint32_t>(colour.green) << 8 | static_cast<std::uint32_t>(colour.blue);
    std::fill(b->pixels, b->pixels + static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height), pixel);
    // Attachment and damage are pending state: nothing shows until the caller commits.
    wl_surface_attach(surface, b->buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
}

void setOpaque(wl_surface *surface, int width, int height) {
    wl_region *region = wl_compositor_create_region(globals().compositor);
    wl_region_add(region, 0, 0, width, height);
    wl_surface_set_opaque_region(surface, region);
    // The surface has copied the region, which also takes effect with the next commit.
    wl_region_destroy(region);
}

}  // namespace wayland
