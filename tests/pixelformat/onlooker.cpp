/*
 * Asks the X server about windows over a second connection, so the answers come from the server
 * and not from what the program believes. The methods build on one another: the title search walks
 * children(), and hasProperty(), property() and frameOf() go through atom(). Only the connection
 * is kept between calls, so an answer can be out of date as soon as a window changes.
 */
#include "onlooker.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "x11.h"
#include "x_server_view.h"

Onlooker::Onlooker() {
    // The program's connection comes first: its error handler, which serves every connection of the
    // process, ignores the errors of a look at a window that has just gone.
    x11::display();
    d_ = XOpenDisplay(nullptr);
    if (!d_) {
        std::fprintf(stderr, "screen: cannot open the display\n");
        std::exit(1);
    }
}

Onlooker::~Onlooker() { XCloseDisplay(d_); }

int Onlooker::width() const { return DisplayWidth(d_, DefaultScreen(d_)); }
int Onlooker::height() const { return DisplayHeight(d_, DefaultScreen(d_)); }

int Onlooker::errorDialogsOnScreen() const {
    // Requests still buffered on the program's connection are unknown to the server; without this
    // round trip a dialog just opened or closed would be miscounted.
    XSync(x11::display(), False);
    return static_cast<int>(windowsTitled("Error").size());
}

std::vector<Window> Onlooker::children(Window window) const {
    Window root = 0, parent = 0, *list = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    // A window that has gone gives an empty vector, the same as one without children.
    if (XQueryTree(d_, window, &root, &parent, &list, &count) && list) result.assign(list, list + count);
    if (list) XFree(list);
    return result;
}

std::vector<Window> Onlooker::windowsTitled(const std::string &title) const {
    std::vector<Window> found;
    // Depth first from the root, a parent before its children; std::function lets the lambda call
    // itself.
    const std::function<void(Window)> visit = [&](Window w) {
        char *name = nullptr;
        if (XFetchName(d_, w, &name) && name) {
            if (title == name) found.push_back(w);
            XFree(name);
        }
        for (Window child : children(w)) visit(child);
    };
    visit(DefaultRootWindow(d_));
    return found;
}

Atom Onlooker::atom(const char *name) const { return XInternAtom(d_, name, False); }

std::vector<long> Onlooker::property(Window window, const char *name) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    // The limit of 1024 counts 32-bit units, so a longer property is cut off there.
    if (XGetWindowProperty(d_, window, atom(name), 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
        // Xlib hands over format 32 data as an array of C longs, even where a long has 64 bits.
        const long *longs = reinterpret_cast<const long *>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    return values;
}

bool Onlooker::hasProperty(Window window, const char *name) const {
    int count = 0;
    Atom *atoms = XListProperties(d_, window, &count);
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || atoms[i] == atom(name);
    if (atoms) XFree(atoms);
    return found;
}

XSizeHints Onlooker::sizeHints(Window window) const {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(d_, window, &hints, &supplied)) hints.flags = 0;
    return hints;
}

bool Onlooker::windowManagerRunning() const {
    return !property(DefaultRootWindow(d_), "_NET_SUPPORTING_WM_CHECK").empty();
}

XRectangle Onlooker::placeOf(Window window) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(d_, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    // The attributes' own x and y are relative to the parent, which may be a window manager's
    // frame, so the inner origin is translated to the root instead.
    XTranslateCoordinates(d_, window, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
    return {static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(attributes.width),
            static_cast<unsigned short>(attributes.height)};
}

XRectangle Onlooker::frameOf(Window window) const {
    XRectangle place = placeOf(window);
    const auto frame = property(window, "_NET_FRAME_EXTENTS");  // left, right, top, bottom
    // With extents 2, 2, 20, 2 a 64x48 window at (100, 100) becomes 68x70 at (98, 80). Without
    // four values the place stays as it is.
    if (frame.size() == 4) {
        place.x = static_cast<short>(place.x - frame[0]);
        place.y = static_cast<short>(place.y - frame[2]);
        place.width = static_cast<unsigned short>(place.width + frame[0] + frame[1]);
        place.height = static_cast<unsigned short>(place.height + frame[2] + frame[3]);
    }
    return place;
}

bool Onlooker::viewable(Window window) const {
    XWindowAttributes attributes{};
    // A mapped window with an unmapped ancestor is not IsViewable, so it gives false.
    return XGetWindowAttributes(d_, window, &attributes) && attributes.map_state == IsViewable;
}

Onlooker::Pixels Onlooker::pixelsOf(Window window) const {
    const xview::Pixels read = xview::readPixels(d_, window);
    Pixels pixels;
    pixels.width = read.width;
    pixels.height = read.height;
    // The cast truncates, so adding a half rounds to nearest: 0.5 becomes 128, and (1, 0.5, 0)
    // packs to 0xFF8000.
    const auto byte = [](float channel) { return static_cast<unsigned>(channel * 255 + 0.5f); };
    for (const auto &[r, g, b] : read.rgb) pixels.rgb.push_back(byte(r) << 16 | byte(g) << 8 | byte(b));
    return pixels;
}
