// X protocol errors on the program's connection: inside an error trap they are the trap's result and say
// nothing; outside one they give one line on stderr, "boxview: X11: ...", naming the error, the request and
// the resource, and the program goes on. The errors are the X server's own: requests on a window that
// another client has destroyed.

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "Forms.h"
#include "x11.h"

namespace {

// A window made and destroyed by another client: its id is valid in form but names nothing any more.
Window goneWindow() {
    Display *other = XOpenDisplay(nullptr);
    if (!other) return 0;
    const Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(other, w);
    XSync(other, False);
    XCloseDisplay(other);
    return w;
}

std::string hex(unsigned long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

TEST(XErrors, InsideATrapTheyAreItsResultAndSayNothing) {
    const Window gone = goneWindow();
    ASSERT_NE(gone, 0u) << "cannot open a second connection";
    testing::internal::CaptureStderr();
    x11::beginErrorTrap();
    XMapWindow(x11::display(), gone);
    const int trapped = x11::endErrorTrap();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(trapped, BadWindow);
}

TEST(XErrors, OutsideATrapTheyAreReportedInOneLineAndTheProgramGoesOn) {
    const Window gone = goneWindow();
    ASSERT_NE(gone, 0u) << "cannot open a second connection";
    testing::internal::CaptureStderr();
    XMapWindow(x11::display(), gone);
    XSync(x11::display(), False);
    Application->ProcessMessages();
    const std::string said = testing::internal::GetCapturedStderr();
    // MapWindow is request 8 of the core protocol (X11/Xproto.h, whose BOOL clashes with winapi.h's).
    const std::string expected =
        "boxview: X11: BadWindow (invalid Window parameter) from request 8.0 "
        "(X_MapWindow) on resource " +
        hex(gone) + "\n";
    EXPECT_EQ(said, expected);

    // Still connected and working: a request that must succeed does.
    x11::beginErrorTrap();
    XWindowAttributes attributes;
    const Status got = XGetWindowAttributes(x11::display(), DefaultRootWindow(x11::display()), &attributes);
    EXPECT_EQ(x11::endErrorTrap(), Success);
    EXPECT_TRUE(got);
}

}  // namespace
