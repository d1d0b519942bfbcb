// A form's X window: created hidden, framed by the window manager, sized and closed through it.
//
// The outer size is the client size the X server reports plus the frame the window manager reports in
// _NET_FRAME_EXTENTS; a reparenting window manager that reports none (twm) has its frame measured from the
// window's top-level ancestor, as xwininfo -frame does. Both halves arrive as separate events, so a size
// change reaches the form only once the event queue is drained, and around a change of the maximised state
// (where the window manager changes the frame too, after or before the new size) only once both halves
// have arrived or a short time has passed. Some window managers (fluxbox) tell the frame only once the
// window is mapped: the first tick after the show waits for it, a bounded time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend.h"
#include "icon_x11.h"
#include "report.h"
#include "x11.h"

namespace {

using Clock = std::chrono::steady_clock;
using Extents = std::array<long, 4>;   // left, right, top, bottom

// How long the frame may take to follow a change of the maximised state; openbox needs a few ms.
constexpr auto frameSettleTime = std::chrono::milliseconds(300);
// How long to wait for the window manager's answer about the frame before the window is shown.
constexpr auto frameRequestTime = std::chrono::milliseconds(500);
// How long the first frame after the show may wait for the window to be mapped and its frame known.
constexpr auto firstFrameWait = std::chrono::milliseconds(500);

}  // namespace

namespace backend {

struct FormWindow final : x11::EventSink {
    TForm *form = nullptr;
    x11::WindowRecord handle;
    bool destroyed = false;   // by someone else: nothing left to destroy
    int clientWidth = 0, clientHeight = 0;
    Extents frame{};
    bool extentsPublished = false;     // the frame is the window manager's _NET_FRAME_EXTENTS
    bool wmPublishesExtents = false;   // the window manager says it sets them (known from the show on)
    bool reframe = false;              // measure the frame of a window manager that sets none, again
    bool maximised = false;
    bool mapped = false;
    bool awaitingFirstFrame = false;   // shown, ticks held until it is mapped and its frame known

    bool sizeChanged = false;   // since the form last heard of it
    bool settling = false;      // the maximised state changed: the size and the frame are on their way
    bool settledSize = false, settledFrame = false;
    Clock::time_point settleUntil;

    void handleEvent(const XEvent &event) override;
    void queueDrained() override;
    void readFrameExtents();
    void readAncestorFrame();
    void setFrame(const Extents &now);
    void readMaximisedState();
    void reportSizeChange();
};

}  // namespace backend

namespace {

using backend::FormWindow;
using x11::readLongs;

// The client area's background, RGB 240, 240, 240 like the original's button face.
unsigned long buttonFacePixel(Display *d) {
    XColor colour{};
    colour.red = colour.green = colour.blue = 240 * 257;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour)) return colour.pixel;
    return WhitePixel(d, DefaultScreen(d));
}

// Whether a window manager that follows EWMH is running and advertises the given atom. The check window
// must point to itself, so that a property left behind by a window manager that has gone does not count.
bool windowManagerSupports(Display *d, Atom wanted) {
    const Window root = DefaultRootWindow(d);
    const Atom check = x11::atom("_NET_SUPPORTING_WM_CHECK");
    const auto fromRoot = readLongs(d, root, check, XA_WINDOW, 1);
    if (fromRoot.size() != 1) return false;
    const auto fromItself = readLongs(d, static_cast<Window>(fromRoot[0]), check, XA_WINDOW, 1);
    if (fromItself != fromRoot) return false;
    for (long supported : readLongs(d, root, x11::atom("_NET_SUPPORTED"), XA_ATOM, 4096))
        if (static_cast<Atom>(supported) == wanted) return true;
    return false;
}

void setTitle(Display *d, Window w, const char *caption) {
    char *text = const_cast<char *>(caption);
    XTextProperty property;
    if (XmbTextListToTextProperty(d, &text, 1, XStdICCTextStyle, &property) == Success) {
        XSetWMName(d, w, &property);
        XFree(property.value);
    }
    XChangeProperty(d, w, x11::atom("_NET_WM_NAME"), x11::atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(caption), static_cast<int>(std::strlen(caption)));
}

}  // namespace

namespace x11 {
namespace {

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

// A late answer arrives as an ordinary property change.
void requestFrameExtents(Display *d, Window w) {
    const Atom request = x11::atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(d, request)) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    XFlush(d);

    PropertyOf wanted{w, x11::atom("_NET_FRAME_EXTENTS")};
    const auto giveUp = Clock::now() + frameRequestTime;
    XEvent reply;
    while (!XCheckIfEvent(d, &reply, isPropertyChange, reinterpret_cast<XPointer>(&wanted))) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
        if (left.count() <= 0) return;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
}


}  // namespace x11

namespace backend {

void FormWindow::setFrame(const Extents &now) {
    if (now == frame) return;
    frame = now;
    sizeChanged = settledFrame = true;
}

void FormWindow::readFrameExtents() {
    const auto values =
        readLongs(x11::display(), handle.xid, x11::atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    extentsPublished = values.size() == 4;
    if (!extentsPublished) {
        reframe = true;
        return;
    }
    Extents now{};
    std::copy(values.begin(), values.end(), now.begin());
    setFrame(now);
}

// The frame is what the window's top-level ancestor (the root's child) adds around the client area, its
// border included; no ancestor but the root means no frame.
void FormWindow::readAncestorFrame() {
    reframe = false;
    Display *d = x11::display();
    Window root = 0, parent = 0, top = handle.xid, *children = nullptr;
    unsigned count = 0;
    x11::beginErrorTrap();
    while (XQueryTree(d, top, &root, &parent, &children, &count)) {
        if (children) XFree(children);
        if (!parent || parent == root) break;
        top = parent;
    }
    const auto sizeOf = [&](Window w, unsigned &width, unsigned &height, unsigned &border) {
        int x = 0, y = 0;
        unsigned depth = 0;
        return XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth) != 0;
    };
    Extents now{};
    int clientX = 0, clientY = 0;
    unsigned width = 0, height = 0, border = 0, ownWidth = 0, ownHeight = 0, ownBorder = 0;
    Window child = 0;
    const bool measured =
        top == handle.xid ||
        (sizeOf(top, width, height, border) && sizeOf(handle.xid, ownWidth, ownHeight, ownBorder) &&
         XTranslateCoordinates(d, handle.xid, top, 0, 0, &clientX, &clientY, &child));
    if (x11::endErrorTrap() != Success || !measured) return;
    if (top != handle.xid) {
        const long outerWidth = width + 2 * border, outerHeight = height + 2 * border;
        const long left = clientX + static_cast<long>(border), upper = clientY + static_cast<long>(border);
        now = {left, outerWidth - left - ownWidth, upper, outerHeight - upper - ownHeight};
    }
    setFrame(now);
}

void FormWindow::readMaximisedState() {
    const Atom vertical = x11::atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horizontal = x11::atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    bool now = false;
    for (long state : readLongs(x11::display(), handle.xid, x11::atom("_NET_WM_STATE"), XA_ATOM, 64))
        now = now || static_cast<Atom>(state) == vertical || static_cast<Atom>(state) == horizontal;
    if (now == maximised) return;
    maximised = now;
    settling = true;
    settledSize = settledFrame = false;
    settleUntil = Clock::now() + frameSettleTime;
}

void FormWindow::handleEvent(const XEvent &event) {
    switch (event.type) {
    case ConfigureNotify:
        // Real or synthetic alike: only the size matters, moves are no change.
        if (event.xconfigure.width != clientWidth || event.xconfigure.height != clientHeight) {
            clientWidth = event.xconfigure.width;
            clientHeight = event.xconfigure.height;
            sizeChanged = settledSize = true;
            reframe = reframe || !extentsPublished;   // a frame drawn around the client follows it
            if (handle.child)   // GL draws to a child of another visual: it covers the client area
                XResizeWindow(x11::display(), handle.child, static_cast<unsigned>(clientWidth),
                              static_cast<unsigned>(clientHeight));
        }
        break;
    case ReparentNotify:
        reframe = reframe || !extentsPublished;
        break;
    case MapNotify:
        mapped = true;
        break;
    case UnmapNotify:
        mapped = false;
        break;
    case PropertyNotify:
        if (event.xproperty.atom == x11::atom("_NET_FRAME_EXTENTS"))
            readFrameExtents();
        else if (event.xproperty.atom == x11::atom("_NET_WM_STATE"))
            readMaximisedState();
        break;
    case ClientMessage:
        if (x11::isCloseRequest(event)) form->CloseRequested();
        break;
    case DestroyNotify:
        // Another client destroyed the window: the form cannot go on without it.
        if (event.xdestroywindow.window == handle.xid) {
            destroyed = true;
            form->CloseRequested();
        }
        break;
    default:
        break;
    }
}

void FormWindow::queueDrained() {
    if (reframe && !extentsPublished) readAncestorFrame();
    reportSizeChange();
    // The first frame is drawn once the form has the outer size the window manager gave it.
    if (awaitingFirstFrame && mapped && (extentsPublished || !wmPublishesExtents) && !sizeChanged) {
        awaitingFirstFrame = false;
        x11::releaseTicks();
    }
}

void FormWindow::reportSizeChange() {
    if (!sizeChanged) return;
    if (settling && !(settledSize && settledFrame) && Clock::now() < settleUntil) {
        x11::wakeBy(settleUntil);
        return;
    }
    settling = sizeChanged = false;
    form->WindowSizeChanged();
}

}  // namespace backend

namespace x11 {

using backend::FormWindow;
using backend::FormWindowParams;

FormWindow *CreateFormWindow(TForm *form, const FormWindowParams &params) {
    Display *d = x11::display();
    const int screen = DefaultScreen(d);
    auto *window = new FormWindow;
    window->form = form;
    window->clientWidth = params.clientWidth;
    window->clientHeight = params.clientHeight;

    XSetWindowAttributes attributes{};
    attributes.background_pixel = buttonFacePixel(d);
    attributes.event_mask = StructureNotifyMask | PropertyChangeMask;
    // No position hint: the window manager places the window. Without a window the program cannot go on.
    x11::beginErrorTrap();
    const Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, params.clientWidth, params.clientHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                                   &attributes);
    if (const int error = x11::endErrorTrap())
        platform::fail("X11", "cannot create the window \"%s\" (%dx%d): %s", params.caption,
                       params.clientWidth, params.clientHeight, x11::errorName(error).c_str());
    window->handle.xid = w;
    // The size the server gave the window, which is not always the one asked for (a width beyond 16 bits).
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(d, w, &root, &x, &y, &width, &height, &border, &depth)) {
        window->clientWidth = static_cast<int>(width);
        window->clientHeight = static_cast<int>(height);
    }
    setTitle(d, w, params.caption);
    x11::setIdentity(w, nullptr);
    x11::setWindowIcon(d, w);

    addEventSink(w, window);
    requestFrameExtents(d, w);
    window->readFrameExtents();
    if (window->reframe) window->readAncestorFrame();
    window->sizeChanged = false;   // the form reads its first size itself
    return window;
}

void DestroyFormWindow(FormWindow *window) {
    Display *d = x11::display();
    x11::removeEventSink(window->handle.xid);
    if (window->awaitingFirstFrame) x11::releaseTicks();
    x11::destroyGLXWindow(&window->handle);
    if (!window->destroyed) XDestroyWindow(d, window->handle.xid);
    XFlush(d);
    delete window;
}

HWND FormWindowHandle(const FormWindow *window) { return const_cast<x11::WindowRecord *>(&window->handle); }

void ShowFormWindow(FormWindow *window) {
    Display *d = x11::display();
    window->wmPublishesExtents = windowManagerSupports(d, x11::atom("_NET_FRAME_EXTENTS"));
    if (!window->mapped) {
        window->awaitingFirstFrame = true;
        x11::holdTicks(Clock::now() + firstFrameWait);
    }
    XMapWindow(d, window->handle.xid);
    XFlush(d);
}

void OuterSize(const FormWindow *window, int &width, int &height) {
    const Extents &f = window->frame;
    width = window->clientWidth + static_cast<int>(f[0] + f[1]);
    height = window->clientHeight + static_cast<int>(f[2] + f[3]);
}

// Xft.dpi where the X resources set it (desktops keep it in sync with their scaling), else 96.
int ScreenPixelsPerInch() {
    Display *d = x11::display();
    const char *resources = XResourceManagerString(d);
    if (!resources) return 96;
    XrmInitialize();
    int dpi = 96;
    XrmDatabase db = XrmGetStringDatabase(resources);
    char *type = nullptr;
    XrmValue value;
    if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && type && std::strcmp(type, "String") == 0) {
        const double parsed = std::atof(value.addr);
        if (parsed > 0 && parsed < 1e6) dpi = static_cast<int>(parsed + 0.5);   // else no screen's
    }
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace x11
