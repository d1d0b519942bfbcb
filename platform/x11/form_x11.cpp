// A form's X window: created hidden, framed by the window manager, sized and closed through it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "backend.h"
#include "x11.h"

namespace backend {

struct FormWindow final : x11::EventSink {
    TForm *form = nullptr;
    HWND__ handle;
    int clientWidth = 0, clientHeight = 0;
    long frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;

    void handleEvent(const XEvent &event) override;
    void readFrameExtents();
};

}  // namespace backend

namespace {

using backend::FormWindow;

// The client area's background, RGB 240, 240, 240 like the original's button face.
unsigned long buttonFacePixel(Display *d) {
    XColor colour{};
    colour.red = colour.green = colour.blue = 240 * 257;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour)) return colour.pixel;
    return WhitePixel(d, DefaultScreen(d));
}

// Returns whether the running window manager advertises the given EWMH atom.
bool windowManagerSupports(Display *d, Atom wanted) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    const Window root = DefaultRootWindow(d);
    bool found = false;
    if (XGetWindowProperty(d, root, x11::atom("_NET_SUPPORTED"), 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success && data && format == 32) {
        const Atom *atoms = reinterpret_cast<const Atom *>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == wanted;
    }
    if (data) XFree(data);
    return found;
}

Bool isFrameExtentsFor(Display *, XEvent *event, XPointer window) {
    return event->type == PropertyNotify && event->xproperty.window == *reinterpret_cast<Window *>(window) &&
           event->xproperty.atom == x11::atom("_NET_FRAME_EXTENTS");
}

// Asks the window manager for the frame it will give the window, so that the outer size is known before
// the window is shown. Waits for the answer a short, bounded time only.
void requestFrameExtents(Display *d, Window w) {
    const Atom request = x11::atom("_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(d, request)) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = request;
    event.xclient.format = 32;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    XEvent reply;
    while (!XCheckIfEvent(d, &reply, isFrameExtentsFor, reinterpret_cast<XPointer>(&w))) {
        if (std::chrono::steady_clock::now() > giveUp) return;
        XFlush(d);
        timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

}  // namespace

namespace backend {

void FormWindow::readFrameExtents() {
    Display *d = x11::display();
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    frameLeft = frameRight = frameTop = frameBottom = 0;
    if (XGetWindowProperty(d, handle.xid, x11::atom("_NET_FRAME_EXTENTS"), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success && data && format == 32 && count == 4) {
        const long *extents = reinterpret_cast<const long *>(data);
        frameLeft = extents[0];
        frameRight = extents[1];
        frameTop = extents[2];
        frameBottom = extents[3];
    }
    if (data) XFree(data);
}

void FormWindow::handleEvent(const XEvent &event) {
    Display *d = x11::display();
    switch (event.type) {
    case ConfigureNotify: {
        // A burst of size changes counts once, with its last size.
        XEvent latest = event;
        while (XCheckTypedWindowEvent(d, handle.xid, ConfigureNotify, &latest)) {
        }
        clientWidth = latest.xconfigure.width;
        clientHeight = latest.xconfigure.height;
        form->WindowSizeChanged();
        break;
    }
    case PropertyNotify:
        if (event.xproperty.atom == x11::atom("_NET_FRAME_EXTENTS")) {
            readFrameExtents();
            form->WindowSizeChanged();
        }
        break;
    case ClientMessage:
        if (event.xclient.message_type == x11::atom("WM_PROTOCOLS") && event.xclient.format == 32 &&
            static_cast<Atom>(event.xclient.data.l[0]) == x11::atom("WM_DELETE_WINDOW"))
            form->CloseRequested();
        break;
    default:
        break;
    }
}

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
    const Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, params.clientWidth, params.clientHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask,
                                   &attributes);
    window->handle.xid = w;

    XTextProperty title;
    char *caption = const_cast<char *>(params.caption);
    if (Xutf8TextListToTextProperty(d, &caption, 1, XUTF8StringStyle, &title) == Success) {
        XSetWMName(d, w, &title);
        XSetTextProperty(d, w, &title, x11::atom("_NET_WM_NAME"));
        XFree(title.value);
    }
    XClassHint classHint{const_cast<char *>("boxview"), const_cast<char *>("Boxview")};
    XSetClassHint(d, w, &classHint);
    Atom protocols[] = {x11::atom("WM_DELETE_WINDOW")};
    XSetWMProtocols(d, w, protocols, 1);

    x11::addEventSink(w, window);
    requestFrameExtents(d, w);
    window->readFrameExtents();
    return window;
}

void DestroyFormWindow(FormWindow *window) {
    Display *d = x11::display();
    x11::removeEventSink(window->handle.xid);
    XDestroyWindow(d, window->handle.xid);
    XFlush(d);
    delete window;
}

HWND FormWindowHandle(const FormWindow *window) { return const_cast<HWND__ *>(&window->handle); }

void ShowFormWindow(FormWindow *window) {
    XMapWindow(x11::display(), window->handle.xid);
    XFlush(x11::display());
}

void OuterSize(const FormWindow *window, int &width, int &height) {
    width = window->clientWidth + static_cast<int>(window->frameLeft + window->frameRight);
    height = window->clientHeight + static_cast<int>(window->frameTop + window->frameBottom);
}

// Xft.dpi where the X resources set it (desktops keep it in sync with their scaling), else 96.
int ScreenPixelsPerInch() {
    Display *d = x11::display();
    XrmInitialize();
    const char *resources = XResourceManagerString(d);
    if (!resources) return 96;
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

}  // namespace backend
