/*
 * Works out how many pixels the window manager adds on each side of a client window, and notes
 * when that changes. Property events re-read the published extents or the maximised state at once,
 * while resizes and reparenting only raise a flag that update() acts on later with a walk up the
 * window tree. Both sources end in set(), the one place that raises the change takeChanged() hands
 * out once. A flip of the maximised state starts a wait that ends when a new size and a new frame
 * have both been seen, or at the deadline.
 */
#include "frame_x11.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "x11.h"

namespace x11 {
namespace {

// How long the frame may take to follow a change of the maximised state; openbox needs a few ms.
constexpr auto frameSettleTime = std::chrono::milliseconds(300);

}  // namespace

void Frame::read() {
    readExtents();
    if (reframe_) measureAncestors();
    // The first reading is the starting point, so takeChanged() does not report it.
    changed_ = false;
}

void Frame::showing() { wmPublishes_ = windowManagerSupports(display(), atom("_NET_FRAME_EXTENTS")); }

void Frame::clientResized() {
    settledSize_ = true;
    reframe_ = reframe_ || !published_;  // a frame drawn around the client follows it
}

void Frame::propertyChanged(Atom property) {
    if (property == atom("_NET_FRAME_EXTENTS"))
        readExtents();
    else if (property == atom("_NET_WM_STATE"))
        readMaximisedState();
}

void Frame::update() {
    // Extents published after the flag was raised win over measuring.
    if (reframe_ && !published_) measureAncestors();
}

bool Frame::takeChanged() {
    const bool was = changed_;
    changed_ = false;
    return was;
}

bool Frame::settling() const {
    return settling_ && !(settledSize_ && settledFrame_) && std::chrono::steady_clock::now() < settleUntil_;
}

void Frame::set(const Extents &now) {
    // Equal extents do not count as an arrival: a maximise that leaves the frame alone settles at
    // the deadline, unless stopSettling() comes first.
    if (now == extents_) return;
    extents_ = now;
    changed_ = settledFrame_ = true;
}

void Frame::readExtents() {
    const auto values = readLongs(display(), client_, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 4);
    published_ = values.size() == 4;
    if (!published_) {
        reframe_ = true;
        return;
    }
    Extents now{};
    std::copy(values.begin(), values.end(), now.begin());
    set(now);
}

// The frame is what the window's top-level ancestor (the root's child) adds around the client area, its
// border included; no ancestor but the root means no frame.
void Frame::measureAncestors() {
    reframe_ = false;
    Display *d = display();
    Window root = 0, parent = 0, top = client_, *children = nullptr;
    unsigned count = 0;
    // An ancestor can vanish during the walk, so X errors are trapped until all replies are in.
    beginErrorTrap();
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
        top == client_ || (sizeOf(top, width, height, border) && sizeOf(client_, ownWidth, ownHeight, ownBorder) &&
                           XTranslateCoordinates(d, client_, top, 0, 0, &clientX, &clientY, &child));
    if (endErrorTrap() != Success || !measured) return;
    if (top != client_) {
        // Coordinates within the top window start inside its border, so the border is added. With
        // width 200, border 2, clientX 3 and ownWidth 194, the outer width is 204, left is 5 and
        // right is 204 - 5 - 194 = 5.
        const long outerWidth = width + 2 * border, outerHeight = height + 2 * border;
        const long left = clientX + static_cast<long>(border), upper = clientY + static_cast<long>(border);
        now = {left, outerWidth - left - ownWidth, upper, outerHeight - upper - ownHeight};
    }
    set(now);
}

void Frame::readMaximisedState() {
    const Atom vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const Atom horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    bool now = false;
    for (long state : readLongs(display(), client_, atom("_NET_WM_STATE"), XA_ATOM, 64))
        now = now || static_cast<Atom>(state) == vertical || static_cast<Atom>(state) == horizontal;
    // Other state changes, such as focus, must not restart the wait.
    if (now == maximised_) return;
    maximised_ = now;
    settling_ = true;
    settledSize_ = settledFrame_ = false;
    settleUntil_ = std::chrono::steady_clock::now() + frameSettleTime;
}

}  // namespace x11
