// What the form and the message box tell the window manager and ask of it: identity, title, the close
// protocol, and the frame it will give a window (EWMH).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>

#include "poll_until.h"
#include "report.h"
#include "text.h"
#include "x11.h"

namespace x11 {
namespace {

using Clock = std::chrono::steady_clock;

// How long to wait for the window manager's answer about the frame before the window is shown.
constexpr auto frameRequestTime = std::chrono::milliseconds(500);

struct PropertyOf {
    Window window;
    Atom property;
};

Bool isPropertyChange(Display *, XEvent *event, XPointer wanted) {
    const auto *w = reinterpret_cast<const PropertyOf *>(wanted);
    return event->type == PropertyNotify && event->xproperty.window == w->window &&
           event->xproperty.atom == w->property;
}

}  // namespace

// WM_CLASS is the program's name, and the same capitalised as the class, as X programs name themselves.
void setIdentity(Window w, XSizeHints *size) {
    Display *d = display();
    std::string instance = platform::programName, windowClass = instance;
    windowClass[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(windowClass[0])));
    XClassHint classHint{instance.data(), windowClass.data()};
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMProperties(d, w, nullptr, nullptr, nullptr, 0, size, &hints, &classHint);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(d, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    Atom protocols[] = {atom("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, w, protocols, 1);
}

bool isCloseRequest(const XEvent &event) {
    return event.type == ClientMessage && event.xclient.message_type == atom("WM_PROTOCOLS") &&
           event.xclient.format == 32 && static_cast<Atom>(event.xclient.data.l[0]) == atom("WM_DELETE_WINDOW");
}

// WM_NAME's STRING type is Latin-1 itself.
void setTitle(Display *d, Window w, const char *latin1Title) {
    XStoreName(d, w, latin1Title);
    const std::string title = text::utf8FromLatin1(latin1Title);
    XChangeProperty(d, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(title.data()), static_cast<int>(title.size()));
}

// The check window must point to itself, so that a property left behind by a window manager that has gone
// does not count.
bool windowManagerSupports(Display *d, Atom wanted) {
    const Window root = DefaultRootWindow(d);
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto fromRoot = readLongs(d, root, check, XA_WINDOW, 1);
    if (fromRoot.size() != 1) return false;
    const auto fromItself = readLongs(d, static_cast<Window>(fromRoot[0]), check, XA_WINDOW, 1);
    if (fromItself != fromRoot) return false;
    for (long supported : readLongs(d, root, atom("_NET_SUPPORTED"), XA_ATOM, 4096))
        if (static_cast<Atom>(supported) == wanted) return true;
    return false;
}

// A late answer arrives as an ordinary property change.
void requestFrameExtents(Display *d, Window w) {
    const Atom request = atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(d, request)) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d);

    PropertyOf wanted{w, atom("_NET_FRAME_EXTENTS")};
    const auto giveUp = Clock::now() + frameRequestTime;
    XEvent reply;
    while (!XCheckIfEvent(d, &reply, isPropertyChange, reinterpret_cast<XPointer>(&wanted)))
        if (!loop::pollUntil(ConnectionNumber(d), POLLIN, giveUp, "X11", "the X server's events")) return;
}

}  // namespace x11
