#include "main_window.h"

#include <GL/gl.h>
#include <X11/Xlib.h>

#include "Forms.h"
#include "Unit1.h"
#include "pump.h"
#include "x11.h"
#include "x_server_view.h"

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
    XSync(display, False);
    const xview::Pixels read = xview::readPixels(display, x11::recordOf(Form1->Handle())->xid);
    Picture picture;
    picture.width = read.width;
    picture.height = read.height;
    picture.rgb.reserve(read.rgb.size());
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) picture.rgb.push_back(read.at(x, y));
    return picture;
}

OuterSize OuterSizeFromTheServer() {
    const xview::Size size = xview::outerSize(x11::display(), x11::recordOf(Form1->Handle())->xid);
    return {size.width, size.height};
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
