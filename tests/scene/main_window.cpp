#include "main_window.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>

#include "Forms.h"
#include "Unit1.h"
#include "x11.h"

namespace scenetest {

void MainWindowEnvironment::SetUp() {
    Application->Initialize();
    Application->CreateForm(Form1);
}

// NOTE: the form goes before main() returns, while the X connection and the event loop still exist;
// the program's own Run() does the same.
void MainWindowEnvironment::TearDown() {
    Form1->Close();
    delete Form1;
    Form1 = nullptr;
}

bool PumpUntil(const std::function<bool()> &done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Display *display = x11::display();
    for (;;) {
        Application->ProcessMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Wake on the next X event; 10 ms also lets the form's timer tick.
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 10);
    }
}

bool ResizeOuter(int width, int height) {
    XResizeWindow(x11::display(), x11::recordOf(Form1->Handle())->xid, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    return PumpUntil([=] { return Form1->Width() == width && Form1->Height() == height; });
}

bool ShowAndWait() {
    Form1->Show();
    return PumpUntil([] {
        XWindowAttributes attributes;
        return XGetWindowAttributes(x11::display(), x11::recordOf(Form1->Handle())->xid, &attributes) &&
               attributes.map_state == IsViewable;
    });
}

// NOTE: Mesa's software GLX reads GL_FRONT back as zeros, even for a mapped window, and the back buffer
// is undefined after a swap; the X server's copy of the window is what the swap really presented.
Picture CaptureWindow() {
    Display *display = x11::display();
    const Window window = x11::recordOf(Form1->Handle())->xid;
    XSync(display, False);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    Picture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    XImage *image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return picture;
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<float>((pixel >> shift) & mask) / static_cast<float>(mask);
    };
    picture.rgb.reserve(static_cast<size_t>(picture.width * picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, picture.height - 1 - y);
            picture.rgb.push_back({channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                                   channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    return picture;
}

std::array<float, 3> ColourTolerance() {
    GLint bits[3] = {};
    glGetIntegerv(GL_RED_BITS, &bits[0]);
    glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    std::array<float, 3> tolerance{};
    for (int i = 0; i < 3; ++i) tolerance[i] = 3.0f / static_cast<float>(1 << bits[i]);
    return tolerance;
}

}  // namespace scenetest
