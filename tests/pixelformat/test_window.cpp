/*
 * Creates an unmapped X window with a requested visual, maps it on show() and tears it down with
 * its colormap. The structure events selected at creation are what show() waits for. The
 * constructor, show() and the destructor share the program's connection and record_.
 */
#include "test_window.h"

#include <X11/Xutil.h>

#include <chrono>

#include "time_limit.h"

TestWindow::TestWindow(VisualID visual) {
    Display *d = x11::display();
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    Visual *chosen = DefaultVisual(d, screen);
    int depth = DefaultDepth(d, screen);
    XVisualInfo wanted{};
    wanted.visualid = visual;
    int count = 0;
    // Zero or an unknown id keeps the default visual; the depth is taken along with the visual
    // because the server refuses a mismatched pair.
    if (XVisualInfo *info = visual ? XGetVisualInfo(d, VisualIDMask, &wanted, &count) : nullptr) {
        chosen = info->visual;
        depth = info->depth;
        XFree(info);
    }
    // A visual other than the root's needs a colormap and a border pixel of its own.
    colormap_ = XCreateColormap(d, root, chosen, AllocNone);
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap_;
    attributes.border_pixel = 0;
    attributes.event_mask = StructureNotifyMask;
    record_.xid = XCreateWindow(d, root, 0, 0, width, height, 0, depth, InputOutput, chosen,
                                CWColormap | CWBorderPixel | CWEventMask, &attributes);
}

TestWindow::~TestWindow() {
    Display *d = x11::display();
    x11::destroyGLXWindow(&record_);
    XDestroyWindow(d, record_.xid);
    XFreeColormap(d, colormap_);
    XSync(d, False);
}

bool TestWindow::show() {
    Display *d = x11::display();
    XMapWindow(d, record_.xid);
    const auto giveUp = giveUpAfter(std::chrono::seconds(5));
    XEvent event;
    while (std::chrono::steady_clock::now() < giveUp) {
        // This check does not block, so the deadline holds; XSync then brings in events the server
        // has sent meanwhile.
        if (XCheckTypedWindowEvent(d, record_.xid, MapNotify, &event)) return true;
        XSync(d, False);
    }
    return false;
}
