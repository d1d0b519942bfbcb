// Pixel formats and contexts over EGL on a real compositor: which format ChoosePixelFormat picks for the
// program's request (compared with what EGL itself reports of the display's configurations), that a
// window's format is set once, and that a context on it draws with OpenGL 1.1 and releases. And, on sway,
// that timers tick while the message box is open.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Forms.h"
#include "requests.h"
#include "wayland.h"
#include "winapi.h"

namespace {

// A surface with the record the Win32-style calls take as a window's handle, not yet shown.
class TestSurface {
public:
    TestSurface() {
        record_.surface = wl_compositor_create_surface(wayland::globals().compositor);
        record_.width = 64;
        record_.height = 48;
    }
    ~TestSurface() {
        wayland::destroyGLSurface(record_);
        wl_surface_destroy(record_.surface);
    }
    HWND handle() { return &record_; }

private:
    wayland::WindowRecord record_;
};

struct Config {
    int red, green, blue, alpha, depth, stencil;
    bool window, openGL;
};

// The display's configurations as EGL reports them, numbered from 1 in its order.
std::vector<Config> displayConfigs() {
    // The connection first: it loads the libraries the EGL calls below go through.
    wl_display *display = wayland::globals().display;
    EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
    EGLint count = 0;
    eglInitialize(d, nullptr, nullptr);
    eglGetConfigs(d, nullptr, 0, &count);
    std::vector<EGLConfig> list(static_cast<std::size_t>(count));
    eglGetConfigs(d, list.data(), count, &count);
    std::vector<Config> configs;
    for (EGLConfig c : list) {
        const auto get = [&](EGLint name) {
            EGLint value = 0;
            eglGetConfigAttrib(d, c, name, &value);
            return value;
        };
        configs.push_back({get(EGL_RED_SIZE), get(EGL_GREEN_SIZE), get(EGL_BLUE_SIZE), get(EGL_ALPHA_SIZE),
                           get(EGL_DEPTH_SIZE), get(EGL_STENCIL_SIZE), (get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) != 0,
                           (get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) != 0});
    }
    return configs;
}

// The program's request gets 8 bits a channel, no alpha, depth 16 and no stencil, as on X11: the first such
// window configuration, though EGL offers 5-6-5 (nearer the 16 colour bits asked for) and 10-10-10.
TEST(EglFormats, ProgramRequestGetsEightBitsNoAlphaDepth16) {
    TestSurface surface;
    HDC dc = GetDC(surface.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    const int format = ChoosePixelFormat(dc, &request);
    const std::vector<Config> configs = displayConfigs();
    ASSERT_GE(format, 1);
    ASSERT_LE(format, static_cast<int>(configs.size()));
    const Config &got = configs[static_cast<std::size_t>(format - 1)];
    EXPECT_TRUE(got.window && got.openGL);
    EXPECT_EQ(std::to_string(got.red) + std::to_string(got.green) + std::to_string(got.blue), "888");
    EXPECT_EQ(got.alpha, 0);
    EXPECT_EQ(got.depth, 16);
    EXPECT_EQ(got.stencil, 0);
    for (int earlier = 1; earlier < format; ++earlier) {
        const Config &c = configs[static_cast<std::size_t>(earlier - 1)];
        EXPECT_FALSE(c.window && c.openGL && c.red == 8 && c.green == 8 && c.blue == 8 && c.alpha == 0 &&
                     c.depth == 16 && c.stencil == 0)
            << "format " << earlier << " is the same and comes first";
    }
    ReleaseDC(surface.handle(), dc);
}

// Set once for the window's life: the same format again succeeds, another fails.
TEST(EglFormats, SetOncePerWindow) {
    TestSurface surface;
    HDC dc = GetDC(surface.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    const int format = ChoosePixelFormat(dc, &request);
    ASSERT_GE(format, 1);
    int other = 0;
    const std::vector<Config> configs = displayConfigs();
    for (int f = 1; f <= static_cast<int>(configs.size()) && !other; ++f) {
        const Config &c = configs[static_cast<std::size_t>(f - 1)];
        if (f != format && c.window && c.openGL && c.red == 8 && c.green == 8 && c.blue == 8) other = f;
    }
    ASSERT_NE(other, 0);
    EXPECT_TRUE(SetPixelFormat(dc, format, &request));
    EXPECT_TRUE(SetPixelFormat(dc, format, &request));
    EXPECT_FALSE(SetPixelFormat(dc, other, &request));
    ReleaseDC(surface.handle(), dc);
}

// A desktop OpenGL context with the fixed-function pipeline: it clears and reads back, swaps, and the
// (DC, 0) form leaves no context current.
TEST(EglFormats, ContextDrawsAndReleases) {
    TestSurface surface;
    HDC dc = GetDC(surface.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_NE(std::string(reinterpret_cast<const char *>(glGetString(GL_VERSION))).find("Compatibility"),
              std::string::npos);
    glClearColor(0.2f, 0.4f, 0.6f, 0);  // whole numbers of 1/255: no rounding to argue about
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 51);
    EXPECT_EQ(pixel[1], 102);
    EXPECT_EQ(pixel[2], 153);
    EXPECT_TRUE(SwapBuffers(dc));
    EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_TRUE(wglDeleteContext(rc));
    ReleaseDC(surface.handle(), dc);
}

}  // namespace

namespace {

// While the message box is open its loop keeps the program's timers ticking, as Win32's modal loop does.
// A person (wtype, once the box is on the screen) presses Return; until then every tick is counted.
TEST(MessageBox, TicksFlowWhileOpen) {
    ASSERT_NE(std::getenv("SWAYSOCK"), nullptr) << "needs sway (swaymsg, wtype)";
    TTimer timer(nullptr);
    int ticks = 0, ticksAfter = -1;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TObject *) { ++ticks; });
    // The person: waits for the box, lets some ticks pass, then presses Return. The compositor's close is
    // the way out should wtype fail, so that the test ends either way.
    const int person = std::system(
        "( for i in $(seq 400); do swaymsg -t get_tree | grep -q '\"name\": \"Error\"' && break; sleep 0.05; done;"
        "  wtype -s 500 -k Return || swaymsg '[title=\"^Error$\"] kill' ) >/dev/null 2>&1 &");
    ASSERT_EQ(person, 0);
    EXPECT_EQ(MessageBoxA(nullptr, "ChoosePixelFormat failed", "Error", MB_OK), IDOK);
    ticksAfter = ticks;
    EXPECT_GE(ticksAfter, 10) << "ticks while the box was open (at least half a second)";
}

}  // namespace
