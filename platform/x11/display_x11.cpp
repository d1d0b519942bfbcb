// The process's X connection, its error handling, and reading windows' properties.
#include <X11/Xlib.h>

#include <cstdlib>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "report.h"
#include "x11.h"

namespace x11 {
namespace {

Display *connection = nullptr;
std::vector<int> trapped;  // one slot per open trap: the first error seen inside it

std::set<XID> gone;             // windows another client destroyed, and what was drawn through them
std::vector<XErrorEvent> held;  // errors about a window that may be gone, until the events say whether it is

void report(Display *d, const XErrorEvent &error) {
    char request[128] = "";
    if (error.request_code < 128) {
        const std::string code = std::to_string(error.request_code);
        XGetErrorDatabaseText(d, "XRequest", code.c_str(), "", request, sizeof request);
    }
    platform::reportError("X11", "%s from request %d.%d%s%s%s on resource 0x%lx", errorName(error.error_code).c_str(),
                          error.request_code, error.minor_code, *request ? " (" : "", request, *request ? ")" : "",
                          error.resourceid);
}

// Protocol errors never end the program: inside a trap they are recorded, elsewhere they are reported (a
// request on a window another client destroyed, say) and the program goes on. A window known to be gone
// needs no line: a frame sent to it just before its DestroyNotify was read fails, and that is all. Such an
// error arrives after the DestroyNotify but may be read before the loop handles it, so an error about a
// window waits until the events read with it are handled. Errors of other connections in the process (a
// test's own, say) are not the program's.
int onProtocolError(Display *d, XErrorEvent *error) {
    if (!trapped.empty()) {
        if (trapped.back() == Success) trapped.back() = error->error_code;
        return 0;
    }
    if (d != connection) return 0;
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (!gone.count(error->resourceid)) held.push_back(*error);
        return 0;
    }
    report(d, *error);
    return 0;
}

// Losing the server ends the program with one clear line.
int onConnectionLost(Display *d) {
    platform::fail("X11", "lost the connection to the X server on display \"%s\"", DisplayString(d));
}

}  // namespace

Display *display() {
    if (connection) return connection;
    XSetErrorHandler(onProtocolError);
    XSetIOErrorHandler(onConnectionLost);
    const char *name = std::getenv("DISPLAY");
    connection = XOpenDisplay(nullptr);
    if (!connection) {
        if (!name || !*name) platform::fail("X11", "cannot open a display: DISPLAY is not set");
        platform::fail("X11", "cannot open display \"%s\"", name);
    }
    return connection;
}

void beginErrorTrap() {
    XSync(display(), False);
    trapped.push_back(Success);
}

void windowGone(std::initializer_list<XID> drawables) {
    for (XID id : drawables)
        if (id) gone.insert(id);
}

void reportHeldErrors() {
    for (const XErrorEvent &error : held)
        if (!gone.count(error.resourceid)) report(connection, error);
    held.clear();
}

bool windowDestroyed(Window w) {
    if (gone.count(w)) return true;
    struct Search {
        Window window;
        bool found;
    } search{w, false};
    // The predicate takes nothing, so the queue is only looked through.
    const auto notes = [](Display *, XEvent *event, XPointer arg) -> Bool {
        auto *s = reinterpret_cast<Search *>(arg);
        if (event->type == DestroyNotify && event->xdestroywindow.window == s->window) s->found = true;
        return False;
    };
    XEvent unused;
    XCheckIfEvent(display(), &unused, notes, reinterpret_cast<XPointer>(&search));
    return search.found;
}

int endErrorTrap() {
    XSync(display(), False);
    const int code = trapped.back();
    trapped.pop_back();
    return code;
}

Atom atom(const char *name) { return XInternAtom(display(), name, False); }

std::string errorName(int code) {
    char text[160] = "";
    XGetErrorText(display(), code, text, sizeof text);
    return text;
}

bool allocateColour(Display *d, Colormap colormap, colours::Rgb rgb, unsigned long &pixel) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(rgb.red * 257);
    colour.green = static_cast<unsigned short>(rgb.green * 257);
    colour.blue = static_cast<unsigned short>(rgb.blue * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, colormap, &colour)) return false;
    pixel = colour.pixel;
    return true;
}

std::vector<long> readLongs(Display *d, Window w, Atom property, Atom type, long maximumCount) {
    Atom actualType;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    beginErrorTrap();
    if (XGetWindowProperty(d, w, property, 0, maximumCount, False, type, &actualType, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        const long *longs = reinterpret_cast<const long *>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    endErrorTrap();
    return values;
}

}  // namespace x11
