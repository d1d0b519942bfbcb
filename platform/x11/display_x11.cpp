// The process's X connection and its error handling.
#include <X11/Xlib.h>

#include <cstdlib>
#include <vector>

#include "report.h"
#include "x11.h"

namespace x11 {
namespace {

Display *connection = nullptr;
std::vector<int> trapped;   // one slot per open trap: the first error seen inside it

// Protocol errors never end the program: inside a trap they are recorded, elsewhere they are ignored
// (a request on a window another client destroyed, say).
int onProtocolError(Display *, XErrorEvent *error) {
    if (!trapped.empty() && trapped.back() == Success) trapped.back() = error->error_code;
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

int endErrorTrap() {
    XSync(display(), False);
    const int code = trapped.back();
    trapped.pop_back();
    return code;
}

Atom atom(const char *name) { return XInternAtom(display(), name, False); }

}  // namespace x11
