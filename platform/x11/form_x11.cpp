// A form's X window: created hidden, framed by the window manager, sized and closed through it.
//
// The outer size is the client size the X server reports plus the frame (frame_x11.h). Both halves
// arrive as separate events, so a size change reaches the form only once the event queue is drained, and
// around a change of the maximised state only once both halves have arrived or a short time has passed.
// Some window managers (fluxbox) tell the frame only once the window is mapped: the first tick after the
// show waits for it, a bounded time.
#include "form_x11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "form_window.h"
#include "frame_x11.h"
#include "icon_x11.h"
#include "message_loop.h"
#include "report.h"
#include "x11.h"

namespace x11 {
namespace {

// The client area's background: the form's colour.
unsigned long backgroundPixel(Display *d, TColor color) {
    unsigned long pixel = 0;
    if (allocateColour(d, DefaultColormap(d, DefaultScreen(d)), colours::rgbOf(color), pixel)) return pixel;
    return WhitePixel(d, DefaultScreen(d));
}

// No position hint: the window manager places the window. Without a window the program cannot go on.
Window createWindow(Display *d, const backend::FormWindowParams &params) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = backgroundPixel(d, params.color);
    attributes.event_mask = StructureNotifyMask | PropertyChangeMask;
    beginErrorTrap();
    const Window w = XCreateWindow(d, DefaultRootWindow(d), 0, 0, params.clientWidth, params.clientHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    if (const int error = endErrorTrap())
        platform::fail("X11", "cannot create the window \"%s\" (%dx%d): %s", params.caption, params.clientWidth,
                       params.clientHeight, errorName(error).c_str());
    return w;
}

class FormWindow final : public backend::FormWindow, EventSink {
public:
    FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);
    ~FormWindow() override;

    void show() override;
    void outerSize(int &width, int &height) const override;

private:
    void handleEvent(const XEvent &event) override;
    void queueDrained() override;
    bool sizeStillSettling() override;
    // The first frame is drawn once the form has the outer size the window manager gave it.
    bool readyForFirstFrame() const override { return mapped_ && frame_.known(); }

    const Window xid_;
    WindowRecord record_;
    Frame frame_;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool destroyed_ = false;  // by someone else: nothing left to destroy
    bool mapped_ = false;
};

FormWindow::FormWindow(backend::FormEvents *form, const backend::FormWindowParams &params)
    : backend::FormWindow(form), xid_(createWindow(display(), params)), frame_(xid_) {
    Display *d = display();
    setHandle(&record_);
    record_.xid = xid_;
    record_.background = colours::rgbOf(params.color);
    clientWidth_ = params.clientWidth;
    clientHeight_ = params.clientHeight;
    // The size the server gave the window, which is not always the one asked for (a width beyond 16 bits).
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(d, xid_, &root, &x, &y, &width, &height, &border, &depth)) {
        clientWidth_ = static_cast<int>(width);
        clientHeight_ = static_cast<int>(height);
    }
    setTitle(d, xid_, params.caption);
    setIdentity(xid_, nullptr);
    setWindowIcon(d, xid_);

    addEventSink(xid_, this);
    requestFrameExtents(d, xid_);
    frame_.read();
    sizeKnownToTheForm();
}

FormWindow::~FormWindow() {
    Display *d = display();
    removeEventSink(xid_);
    destroyGLXWindow(&record_);
    destroyEGLSurface(&record_);
    if (!destroyed_) XDestroyWindow(d, xid_);
    XFlush(d);
    reportHeldErrors();
}

// A window another client destroyed stays unshown: mapping it would only raise an error.
void FormWindow::show() {
    if (windowDestroyed(xid_)) return;
    Display *d = display();
    frame_.showing();
    if (!mapped_) holdFirstFrame();
    XMapWindow(d, xid_);
    XFlush(d);
}

void FormWindow::outerSize(int &width, int &height) const {
    const Extents &f = frame_.extents();
    width = clientWidth_ + static_cast<int>(f[0] + f[1]);
    height = clientHeight_ + static_cast<int>(f[2] + f[3]);
}

void FormWindow::handleEvent(const XEvent &event) {
    switch (event.type) {
    case ConfigureNotify:
        // Real or synthetic alike: only the size matters, moves are no change.
        if (event.xconfigure.width != clientWidth_ || event.xconfigure.height != clientHeight_) {
            clientWidth_ = event.xconfigure.width;
            clientHeight_ = event.xconfigure.height;
            sizeMayHaveChanged();
            frame_.clientResized();
            resizeGLChild(record_, clientWidth_, clientHeight_);
        }
        break;
    case ReparentNotify: frame_.reparented(); break;
    case MapNotify: mapped_ = true; break;
    case UnmapNotify: mapped_ = false; break;
    case PropertyNotify: frame_.propertyChanged(event.xproperty.atom); break;
    case ClientMessage:
        if (isCloseRequest(event)) tellCloseRequested();
        break;
    case DestroyNotify:
        // Another client destroyed the window: the form cannot go on without it.
        if (event.xdestroywindow.window == xid_) {
            destroyed_ = true;
            windowGone({xid_, record_.child, record_.glxWindow});
            tellWindowDestroyed();
        }
        break;
    default: break;
    }
}

void FormWindow::queueDrained() {
    frame_.update();
    if (frame_.takeChanged()) sizeMayHaveChanged();
    backend::FormWindow::queueDrained();
}

bool FormWindow::sizeStillSettling() {
    if (frame_.settling()) {
        loop::wakeBy(frame_.settleUntil());
        return true;
    }
    frame_.stopSettling();
    return false;
}

}  // namespace

backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params) {
    return new FormWindow(form, params);
}

}  // namespace x11
