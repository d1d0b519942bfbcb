// HACK: Mesa's software rasteriser (22.3's swrastGetDrawableInfo) asks for its window's size with
// XGetGeometry at the start of every frame, inside the program's first drawing call, and does not look at
// the result: when another client has just destroyed the window, it goes on with the width and height
// left uninitialised on its stack, and allocates and clears buffers of that garbage size (seconds, or
// gigabytes, before the frame ends). The executable exports this definition, so it comes before libX11's
// for the driver too: it calls libX11's, and when the request fails it fills in the geometry the drawable
// last had, so that the driver keeps the buffers it has. It still returns the failure.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <map>

namespace {

struct Geometry {
    Window root;
    int x, y;
    unsigned width, height, border, depth;
};

// Drawables whose geometry was asked for, as last told; only the program's own windows are ever asked
// about. Xlib is used from the main thread only.
std::map<Drawable, Geometry> lastTold;

using GetGeometry = Status (*)(Display *, Drawable, Window *, int *, int *, unsigned *, unsigned *, unsigned *,
                               unsigned *);

}  // namespace

extern "C" Status XGetGeometry(Display *d, Drawable drawable, Window *root, int *x, int *y, unsigned *width,
                               unsigned *height, unsigned *border, unsigned *depth) {
    static const auto libX11 = reinterpret_cast<GetGeometry>(dlsym(RTLD_NEXT, "XGetGeometry"));
    const Status got = libX11(d, drawable, root, x, y, width, height, border, depth);
    if (got) {
        lastTold[drawable] = {*root, *x, *y, *width, *height, *border, *depth};
        return got;
    }
    const auto known = lastTold.find(drawable);
    const Geometry g = known != lastTold.end() ? known->second : Geometry{DefaultRootWindow(d), 0, 0, 1, 1, 0, 0};
    *root = g.root;
    *x = g.x;
    *y = g.y;
    *width = g.width;
    *height = g.height;
    *border = g.border;
    *depth = g.depth;
    return got;
}
