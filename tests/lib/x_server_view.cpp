/*
 * Both readers ask the server for the window's attributes first and return a default-constructed
 * result if that fails. The pixel reader then fetches one image and splits each pixel by the
 * image's own colour masks, while the size reader adds the frame property to the inner size.
 */
#include "x_server_view.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace xview {

namespace {

// A channel's value in [0, 1], from its bits under the visual's mask.
float channel(unsigned long pixel, unsigned long mask) {
    // A zero mask would keep the loop below shifting for ever. For mask 0xF800 the loop shifts 11
    // times and leaves 0x1F, so a field of 31 gives 31/31 = 1.
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<float>((pixel >> shift) & mask) / static_cast<float>(mask);
}

}  // namespace

Pixels readPixels(Display *d, Window window) {
    Pixels pixels;
    XWindowAttributes attributes{};
    // XGetImage on a window that is not viewable is a BadMatch error, so the map state is tested
    // beforehand.
    if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable) return pixels;
    XImage *image = XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.width = attributes.width;
    pixels.height = attributes.height;
    pixels.rgb.reserve(static_cast<size_t>(pixels.width * pixels.height));
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            pixels.rgb.push_back(
                {channel(p, image->red_mask), channel(p, image->green_mask), channel(p, image->blue_mask)});
        }
    XDestroyImage(image);
    return pixels;
}

Size outerSize(Display *d, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, window, &attributes)) return {};
    Size size{attributes.width, attributes.height};
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        // Xlib hands over format 32 data as an array of long, even where long has 64 bits. Extents
        // 1, 1, 20, 1 turn 300x200 into 302x221.
        const long *frame = reinterpret_cast<const long *>(data);  // left, right, top, bottom
        size.width += static_cast<int>(frame[0] + frame[1]);
        size.height += static_cast<int>(frame[2] + frame[3]);
    }
    if (data) XFree(data);
    return size;
}

}  // namespace xview
