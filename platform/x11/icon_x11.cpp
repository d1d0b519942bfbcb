// _NET_WM_ICON holds width, height, then the ARGB pixels, each as a 32-bit CARDINAL; Xlib takes format-32
// data as longs, so the pixels are widened on the way.
#include "icon_x11.h"

#include <X11/Xatom.h>

#include <vector>

#include "icon_pixels_x11.h"
#include "x11.h"

namespace x11 {

void setWindowIcon(Display *display, Window window) {
    std::vector<long> data;
    data.reserve(2 + icon::width * icon::height);
    data.push_back(icon::width);
    data.push_back(icon::height);
    for (std::uint32_t pixel : icon::pixels) data.push_back(static_cast<long>(pixel));
    XChangeProperty(display, window, atom("_NET_WM_ICON"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(data.data()), static_cast<int>(data.size()));
}

}  // namespace x11
