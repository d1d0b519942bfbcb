// A form's X window: created hidden, framed by the window manager, sized and closed through it.
//
// The outer size is the client size plus the frame the window manager reports in _NET_FRAME_EXTENTS. Both
// halves arrive as separate events, so a size change reaches the form only once the event queue is drained,
// and around a change of the maximised state (where the window manager changes the frame too, after or
// before the new size) only once both halves have arrived or a short time has passed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "backend.h"
#include "icon_x11.h"
#include "x11.h"

namespace {

using Clock = std::chrono::steady_clock;
using Extents = std::array<long, 4>;   // left, right, top, bottom

// How long the frame may take to follow a change of the maximised state; openbox needs a few ms.
constexpr auto frameSettleTime = std::chrono::milliseconds(300);
// How long to wait for the window manager's answer about the frame before the window is shown.
constexpr auto frameRequestTime = std::chrono::milliseconds(500);

}  // namespace

namespace backend {

struct FormWindow final : x11::EventSink {
    TForm *form = nullptr;
    x11::WindowRecord handle;
    bool destroyed = false;   // by someone else: nothing left to destroy
    int clientWidth = 0, clientHeight = 0;
    Extents frame{};
    bool maximised = false;

    bool sizeChanged = false;   // since the form last heard of it
    bool settling = false;      // the maximised state changed: the size and the frame are on their way
    bool settledSize = false, settledFrame = false;
    Clock::time_point settleUntil;

    void handleEvent(const XEvent &event) override;
    void queueDrained() override;
    void readFrameExtents();
    void readMaximisedState();
};

}  // namespace backend

namespace {

using backend::FormWindow;

// Reads a 32-bit property of a window into a vector of longs (Xlib's representation); empty when unset.
std::vector<long> readLongs(Display *d, Window w, Atom property, Atom type, long maximumCount) {
    Atom actualType;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    std::vector<long> values;
    x11::beginErrorTrap();
    if (XGetWindowProperty(d, w, property, 0, maximumCount, False, type, &actualType, &format, &count, &after,
                           &data) == Success && data && format == 32) {
        const long *longs = reinterpret_cast<const long *>(data);
        values.assign(longs, longs + count);
    }
    if (data) XFree(data);
    x11::endErrorTrap();
    return values;
}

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

// WM_CLASS, WM_HINTS and WM_CLIENT_MACHINE (which must accompany _NET_WM_PID), and the close protocol.
void setIdentity(Display *d, Window w) {
    XClassHint classHint{const_cast<char *>("boxview"), const_cast<char *>("Boxview")};
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMProperties(d, w, nullptr, nullptr, nullptr, 0, nullptr, &hints, &classHint);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(d, w, x11::atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(&pid), 1);
    Atom protocols[] = {x11::atom("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, w, protocols, 1);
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

void FormWindow::readFrameExtents() {
    const auto values =
        readLongs(x11::display(), handle.xid, x11::atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    Extents now{};
    if (values.size() == 4) std::copy(values.begin(), values.end(), now.begin());
    if (now == frame) return;
    frame = now;
    sizeChanged = settledFrame = true;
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
        }
        break;
    case PropertyNotify:
        if (event.xproperty.atom == x11::atom("_NET_FRAME_EXTENTS"))
            readFrameExtents();
        else if (event.xproperty.atom == x11::atom("_NET_WM_STATE"))
            readMaximisedState();
        break;
    case ClientMessage:
        if (event.xclient.message_type == x11::atom("WM_PROTOCOLS") && event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == x11::atom("WM_DELETE_WINDOW"))
            form->CloseRequested();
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
    // No position hint: the window manager places the window.
    const Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, params.clientWidth, params.clientHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                                   &attributes);
    window->handle.xid = w;
    setTitle(d, w, params.caption);
    setIdentity(d, w);
    x11::setWindowIcon(d, w);

    addEventSink(w, window);
    requestFrameExtents(d, w);
    window->readFrameExtents();
    window->sizeChanged = false;   // the form reads its first size itself
    return window;
}

void DestroyFormWindow(FormWindow *window) {
    Display *d = x11::display();
    x11::removeEventSink(window->handle.xid);
    x11::destroyGLXWindow(&window->handle);
    if (!window->destroyed) XDestroyWindow(d, window->handle.xid);
    XFlush(d);
    delete window;
}

HWND FormWindowHandle(const FormWindow *window) { return const_cast<x11::WindowRecord *>(&window->handle); }

void ShowFormWindow(FormWindow *window) {
    XMapWindow(x11::display(), window->handle.xid);
    XFlush(x11::display());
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
        if (parsed > 0) dpi = static_cast<int>(parsed + 0.5);
    }
    XrmDestroyDatabase(db);
    return dpi;
}

}  // namespace x11
