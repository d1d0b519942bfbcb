// Pixel formats on a real X server with GLX, where the test reads the screen's configurations itself:
// which format ChoosePixelFormat picks for a window, that a format of another visual draws to a child
// window, which formats the screen's list makes SetPixelFormat refuse, and that a context draws OpenGL 1.1
// and presents it. The rules that hold on every window system are tests/platform/gl_rules_test.cpp's.

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "onlooker.h"
#include "requests.h"
#include "test_window.h"
#include "time_limit.h"
#include "x11.h"

namespace {

// One GLXFBConfig as the tests see it, numbered as the screen lists them.
struct Config {
    int format;
    VisualID visual;
    bool window, renderable, rgba, doubleBuffered;
    int colour, alpha, depth, stencil, accum;
};

std::vector<Config> screenConfigs() {
    Display *d = x11::display();
    int count = 0;
    GLXFBConfig *list = glXGetFBConfigs(d, DefaultScreen(d), &count);
    std::vector<Config> configs;
    for (int i = 0; i < count; ++i) {
        const auto get = [&](int name) {
            int value = 0;
            glXGetFBConfigAttrib(d, list[i], name, &value);
            return value;
        };
        configs.push_back({i + 1, static_cast<VisualID>(get(GLX_VISUAL_ID)),
                           (get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) != 0, get(GLX_X_RENDERABLE) != 0,
                           (get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0, get(GLX_DOUBLEBUFFER) != 0,
                           get(GLX_RED_SIZE) + get(GLX_GREEN_SIZE) + get(GLX_BLUE_SIZE), get(GLX_ALPHA_SIZE),
                           get(GLX_DEPTH_SIZE), get(GLX_STENCIL_SIZE),
                           get(GLX_ACCUM_RED_SIZE) + get(GLX_ACCUM_GREEN_SIZE) + get(GLX_ACCUM_BLUE_SIZE) +
                               get(GLX_ACCUM_ALPHA_SIZE)});
    }
    if (list) XFree(list);
    return configs;
}

// The format ChoosePixelFormat must pick, worked out here by brute force from the values read from GLX and
// not by the layer's rule: of the formats that draw RGBA to windows through an X visual (double-buffered
// ones only when asked for), the least by one key, most important first. Matching buffering, then for
// colour, alpha, depth, stencil and accumulation in turn whether the format has less than asked, and how
// far it is from the request; the lowest number breaks a tie.
int expectedChoice(const std::vector<Config> &configs, const PIXELFORMATDESCRIPTOR &r) {
    const bool wantDouble = (r.dwFlags & PFD_DOUBLEBUFFER) != 0;
    const auto key = [&](const Config &c) {
        std::vector<int> k{c.doubleBuffered != wantDouble};
        const int have[] = {c.colour, c.alpha, c.depth, c.stencil, c.accum};
        const int want[] = {r.cColorBits, r.cAlphaBits, r.cDepthBits, r.cStencilBits, r.cAccumBits};
        for (int i = 0; i < 5; ++i) k.insert(k.end(), {have[i] < want[i], std::abs(have[i] - want[i])});
        k.push_back(c.format);
        return k;
    };
    const Config *best = nullptr;
    for (const Config &c : configs)
        if (c.window && c.renderable && c.rgba && c.visual && (c.doubleBuffered || !wantDouble))
            if (!best || key(c) < key(*best)) best = &c;
    return best ? best->format : 0;
}

VisualID defaultVisual() {
    Display *d = x11::display();
    return XVisualIDFromVisual(DefaultVisual(d, DefaultScreen(d)));
}

std::string describe(const PIXELFORMATDESCRIPTOR &r) {
    std::ostringstream s;
    s << "flags 0x" << std::hex << r.dwFlags << std::dec << " colour " << int{r.cColorBits} << " alpha "
      << int{r.cAlphaBits} << " depth " << int{r.cDepthBits} << " stencil " << int{r.cStencilBits} << " accum "
      << int{r.cAccumBits};
    return s.str();
}

std::vector<PIXELFORMATDESCRIPTOR> requests() {
    std::vector<PIXELFORMATDESCRIPTOR> table(7, programRequest());
    table[1].dwFlags &= ~PFD_DOUBLEBUFFER;  // single buffering preferred, double accepted
    table[1].cColorBits = 24;
    table[1].cDepthBits = 24;
    table[1].cStencilBits = 8;
    table[2].cColorBits = 48;  // more than any format has: the largest below
    table[2].cAlphaBits = 16;
    table[2].cDepthBits = 64;
    table[2].cStencilBits = 16;
    table[2].cAccumBits = 128;
    table[3].cColorBits = 8;  // less than any format has: the smallest above
    table[3].cDepthBits = 0;
    table[4].cAccumBits = 64;
    table[5].cAlphaBits = 8;
    table[5].cDepthBits = 32;
    table[6].cDepthBits = 18;  // between two that formats have: the one above, though the one below is nearer
    table[6].cAccumBits = 16;
    return table;
}

// The visual of one window-capable configuration other than the default visual.
VisualID anotherVisual(const std::vector<Config> &configs) {
    for (const Config &c : configs)
        if (c.window && c.rgba && c.visual && c.visual != defaultVisual()) return c.visual;
    return 0;
}

struct GLBits {
    int depth = -1, stencil = -1;
};

// What OpenGL itself reports for the window's drawable, through a context of the window's format.
GLBits bitsOfTheDrawable(HDC dc) {
    GLBits bits;
    HGLRC rc = wglCreateContext(dc);
    if (!rc || !wglMakeCurrent(dc, rc)) return bits;
    glGetIntegerv(GL_DEPTH_BITS, &bits.depth);
    glGetIntegerv(GL_STENCIL_BITS, &bits.stencil);
    wglMakeCurrent(dc, nullptr);
    wglDeleteContext(rc);
    return bits;
}

}  // namespace

// The choice is the same whatever the window's own visual: Win32 chooses among every format of the device.
TEST(Formats, TheChoiceIsTheClosestOfEveryFormatThatDrawsToWindows) {
    const auto configs = screenConfigs();
    ASSERT_FALSE(configs.empty()) << "the server lists no GLXFBConfigs";
    const VisualID other = anotherVisual(configs);
    ASSERT_NE(other, VisualID{0});
    for (const VisualID visual : {defaultVisual(), other}) {
        TestWindow window(visual);
        HDC dc = GetDC(window.handle());
        for (const auto &request : requests())
            EXPECT_EQ(ChoosePixelFormat(dc, &request), expectedChoice(configs, request))
                << "window of visual 0x" << std::hex << visual << std::dec << ", request " << describe(request);
        ReleaseDC(window.handle(), dc);
    }
}

TEST(Formats, TheProgramsRequestGetsDepth16AndNoStencil) {
    const auto configs = screenConfigs();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    const int chosen = ChoosePixelFormat(dc, &request);
    ASSERT_GE(chosen, 1);
    ASSERT_LE(chosen, static_cast<int>(configs.size()));
    const Config &c = configs[static_cast<std::size_t>(chosen - 1)];
    std::printf("format %d: colour %d alpha %d depth %d stencil %d accum %d, visual 0x%lx (the window's 0x%lx)\n",
                chosen, c.colour, c.alpha, c.depth, c.stencil, c.accum, c.visual, defaultVisual());
    EXPECT_TRUE(c.window && c.renderable && c.rgba && c.doubleBuffered);
    EXPECT_GE(c.colour, 16);
    EXPECT_EQ(c.depth, 16);
    EXPECT_EQ(c.stencil, 0);
    ASSERT_TRUE(SetPixelFormat(dc, chosen, &request));
    EXPECT_EQ(window.handle()->pixelFormat, chosen);
    const GLBits bits = bitsOfTheDrawable(dc);
    EXPECT_EQ(bits.depth, 16) << "OpenGL's depth bits on the window";
    EXPECT_EQ(bits.stencil, 0) << "OpenGL's stencil bits on the window";
    ReleaseDC(window.handle(), dc);
}

// A format of another visual than the window's draws to a child of that visual over the client area.
TEST(Formats, AFormatOfAnotherVisualDrawsToAChildCoveringTheClientArea) {
    const auto configs = screenConfigs();
    const PIXELFORMATDESCRIPTOR request = programRequest();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const int chosen = ChoosePixelFormat(dc, &request);
    const VisualID visual = configs[static_cast<std::size_t>(chosen - 1)].visual;
    ASSERT_NE(visual, defaultVisual()) << "the program's format has the window's visual here: nothing to test";
    ASSERT_TRUE(SetPixelFormat(dc, chosen, &request));

    Display *d = x11::display();
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    ASSERT_TRUE(XQueryTree(d, window.xid(), &root, &parent, &children, &count));
    ASSERT_EQ(count, 1u) << "the window has no child to draw to";
    const Window child = children[0];
    XFree(children);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(d, child, &attributes));
    EXPECT_EQ(XVisualIDFromVisual(attributes.visual), visual);
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, TestWindow::width);
    EXPECT_EQ(attributes.height, TestWindow::height);
    EXPECT_NE(attributes.colormap, DefaultColormap(d, DefaultScreen(d)));
    // Whoever selects events on the child, the layer's own connection included, seen by a client of its own.
    Display *onlooker = XOpenDisplay(nullptr);
    ASSERT_NE(onlooker, nullptr);
    XWindowAttributes seenByAnother;
    ASSERT_TRUE(XGetWindowAttributes(onlooker, child, &seenByAnother));
    XCloseDisplay(onlooker);
    EXPECT_EQ(seenByAnother.all_event_masks, 0) << "the child takes events";

    // Before anything is drawn the child shows the form's background, 240, 240, 240.
    Onlooker screen;
    ASSERT_TRUE(window.show());
    const auto giveUp = giveUpAfter(std::chrono::seconds(5));
    Onlooker::Pixels seen;
    do {
        XSync(d, False);
        seen = screen.pixelsOf(window.xid());
    } while ((seen.rgb.empty() || seen.at(TestWindow::width / 2, TestWindow::height / 2) != 0xF0F0F0) &&
             std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(seen.rgb.empty()) << "could not read the window";
    EXPECT_EQ(seen.at(TestWindow::width / 2, TestWindow::height / 2), 0xF0F0F0u);
    ReleaseDC(window.handle(), dc);
}

// The refusals that need the screen's own list of configurations. The rest of the set-once rule, and
// the rules of contexts on a window's format, run on every window system (tests/platform/gl_rules_test.cpp).
TEST(Formats, AWindowsFormatIsSetOnceForItsLife) {
    const auto configs = screenConfigs();
    const int count = static_cast<int>(configs.size());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const int own = ChoosePixelFormat(dc, &request);
    ASSERT_GE(own, 1);

    int notForWindows = 0;
    for (const Config &c : configs)
        if (!notForWindows && !c.window) notForWindows = c.format;
    ASSERT_NE(notForWindows, 0);
    struct Refused {
        const char *why;
        int format;
    };
    const Refused refused[] = {
        {"zero", 0}, {"negative", -1}, {"past the last", count + 1}, {"not for windows", notForWindows}};
    for (const Refused &r : refused) {
        EXPECT_FALSE(SetPixelFormat(dc, r.format, &request)) << r.why << " format " << r.format;
        EXPECT_EQ(window.handle()->pixelFormat, 0) << "after the " << r.why << " format " << r.format;
    }
    EXPECT_TRUE(SetPixelFormat(dc, own, &request));
    EXPECT_FALSE(SetPixelFormat(dc, count + 1, &request));
    EXPECT_EQ(window.handle()->pixelFormat, own);
    EXPECT_EQ(ReleaseDC(window.handle(), dc), 1);
}

TEST(Formats, AContextDrawsOpenGL11AndSwapBuffersShowsIt) {
    Onlooker screen;
    TestWindow window;
    ASSERT_TRUE(window.show());
    HDC dc = GetDC(window.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    HGLRC rc = wglCreateContext(dc);
    ASSERT_NE(rc, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_NE(glXGetCurrentContext(), nullptr);

    // Fixed-function drawing: a red left half on a blue background.
    glViewport(0, 0, TestWindow::width, TestWindow::height);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(-1, -1);
    glVertex2f(0, -1);
    glVertex2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(SwapBuffers(dc));
    glFinish();

    const int leftX = TestWindow::width / 4, rightX = 3 * TestWindow::width / 4, y = TestWindow::height / 2;
    const auto giveUp = giveUpAfter(std::chrono::seconds(5));
    Onlooker::Pixels seen;
    do {
        XSync(x11::display(), False);
        seen = screen.pixelsOf(window.xid());
    } while ((seen.rgb.empty() || seen.at(leftX, y) != 0xFF0000 || seen.at(rightX, y) != 0x0000FF) &&
             std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(seen.rgb.empty()) << "could not read the window";
    EXPECT_EQ(seen.at(leftX, y), 0xFF0000u) << "at (" << leftX << ", " << y << ")";
    EXPECT_EQ(seen.at(rightX, y), 0x0000FFu) << "at (" << rightX << ", " << y << ")";

    EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
    EXPECT_EQ(glXGetCurrentContext(), nullptr) << "wglMakeCurrent(dc, 0) left a context current";
    EXPECT_TRUE(wglMakeCurrent(dc, rc));
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(glXGetCurrentContext(), nullptr) << "the deleted context is still current";
    EXPECT_EQ(ReleaseDC(window.handle(), dc), 1);
}
