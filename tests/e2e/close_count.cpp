// close_count: an LD_PRELOAD library that counts the close requests (WM_PROTOCOLS client messages naming
// WM_DELETE_WINDOW) an Xlib program takes from its queue, so that a test can tell a close that never
// reached the program from one it received and did not act on. The count is kept, as a decimal number, in
// the file named by CLOSE_COUNT_FILE, rewritten at each request.
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

unsigned long long closeRequests = 0;

// Asks the server for the atom's name, which is what the window manager sent.
bool isNamed(Display *display, Atom atom, const char *name) {
    char *actual = XGetAtomName(display, atom);
    const bool same = actual && std::strcmp(actual, name) == 0;
    if (actual) XFree(actual);
    return same;
}

bool isCloseRequest(Display *display, const XEvent &event) {
    return event.type == ClientMessage && event.xclient.format == 32 &&
           isNamed(display, event.xclient.message_type, "WM_PROTOCOLS") &&
           isNamed(display, static_cast<Atom>(event.xclient.data.l[0]), "WM_DELETE_WINDOW");
}

void publish() {
    const char *path = std::getenv("CLOSE_COUNT_FILE");
    if (!path || !*path) return;
    if (FILE *file = std::fopen(path, "w")) {
        std::fprintf(file, "%llu\n", closeRequests);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int XNextEvent(Display *display, XEvent *event) {
    using Next = int (*)(Display *, XEvent *);
    static const auto real = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "XNextEvent"));
    const int result = real(display, event);
    if (isCloseRequest(display, *event)) {
        ++closeRequests;
        publish();
    }
    return result;
}
