// Pixel formats on a real X server with GLX: which format ChoosePixelFormat picks for a window, that a
// window's format is set once, and that a context on it draws OpenGL 1.1 and presents it.

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <array>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "onlooker.h"
#include "requests.h"
#include "test_window.h"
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

bool usableBy(const Config &c, VisualID visual) {
    return c.visual == visual && c.window && c.renderable && c.rgba;
}

// How far a count is from the request by Win32's rule: any value at least the request beats every value
// below it; among those at least the request the smallest wins, among those below the largest.
int shortfall(int have, int want) { return have >= want ? have - want : 1000 + want - have; }

// The format Win32's rule picks for a window of this visual: the window's own configurations, double
// buffered when asked, then closest in double buffering, colour, alpha, depth, stencil, accumulation.
int expectedFormat(const std::vector<Config> &configs, VisualID visual, const PIXELFORMATDESCRIPTOR &r) {
    const bool wantDouble = r.dwFlags & PFD_DOUBLEBUFFER;
    const auto key = [&](const Config &c) {
        return std::array<int, 6>{c.doubleBuffered == wantDouble ? 0 : 1, shortfall(c.colour, r.cColorBits),
                                  shortfall(c.alpha, r.cAlphaBits), shortfall(c.depth, r.cDepthBits),
                                  shortfall(c.stencil, r.cStencilBits), shortfall(c.accum, r.cAccumBits)};
    };
    const Config *best = nullptr;
    for (const Config &c : configs) {
        if (!usableBy(c, visual) || (wantDouble && !c.doubleBuffered)) continue;
        if (!best || key(c) < key(*best)) best = &c;
    }
    return best ? best->format : 0;
}

VisualID defaultVisual() {
    Display *d = x11::display();
    return XVisualIDFromVisual(DefaultVisual(d, DefaultScreen(d)));
}

// A visual other than the default one whose window can take the program's request.
VisualID anotherVisualForTheProgram(const std::vector<Config> &configs) {
    const PIXELFORMATDESCRIPTOR request = programRequest();
    for (const Config &c : configs)
        if (c.visual && c.visual != defaultVisual() && expectedFormat(configs, c.visual, request))
            return c.visual;
    return 0;
}

std::string describe(const PIXELFORMATDESCRIPTOR &r) {
    std::ostringstream s;
    s << "flags 0x" << std::hex << r.dwFlags << std::dec << " colour " << int{r.cColorBits} << " alpha "
      << int{r.cAlphaBits} << " depth " << int{r.cDepthBits} << " stencil " << int{r.cStencilBits}
      << " accum " << int{r.cAccumBits};
    return s.str();
}

std::vector<PIXELFORMATDESCRIPTOR> requests() {
    std::vector<PIXELFORMATDESCRIPTOR> table(5, programRequest());
    table[1].dwFlags &= ~PFD_DOUBLEBUFFER;   // single buffering preferred, double accepted
    table[1].cColorBits = 24;
    table[1].cDepthBits = 24;
    table[1].cStencilBits = 8;
    table[2].cColorBits = 48;   // more than any format has: the largest below
    table[2].cAlphaBits = 16;
    table[2].cDepthBits = 64;
    table[2].cStencilBits = 16;
    table[2].cAccumBits = 128;
    table[3].cColorBits = 8;   // less than any format has: the smallest above
    table[3].cDepthBits = 0;
    table[4].cAccumBits = 64;
    return table;
}

}  // namespace

// One visual of each kind: the kind is what its configurations offer, so visuals that only differ in
// their number would test the same thing again (and a ChoosePixelFormat takes milliseconds).
std::vector<VisualID> visualsOfEachKind(const std::vector<Config> &configs) {
    std::map<VisualID, std::vector<std::array<int, 9>>> offers;
    for (const Config &c : configs)
        if (c.visual)
            offers[c.visual].push_back({c.window, c.renderable, c.rgba, c.doubleBuffered, c.colour, c.alpha,
                                        c.depth, c.stencil, c.accum});
    std::set<std::vector<std::array<int, 9>>> kinds;
    std::vector<VisualID> visuals{defaultVisual()};
    kinds.insert(offers[defaultVisual()]);
    for (const auto &[visual, offer] : offers)
        if (kinds.insert(offer).second) visuals.push_back(visual);
    return visuals;
}

TEST(Formats, TheChoiceIsTheClosestFormatTheWindowCanTake) {
    const auto configs = screenConfigs();
    ASSERT_FALSE(configs.empty()) << "the server lists no GLXFBConfigs";
    int none = 0, some = 0, mismatches = 0;
    for (const VisualID visual : visualsOfEachKind(configs)) {
        TestWindow window(visual);
        HDC dc = GetDC(window.handle());
        for (const auto &request : requests()) {
            const int expected = expectedFormat(configs, visual, request);
            const int chosen = ChoosePixelFormat(dc, &request);
            (expected ? some : none)++;
            if (chosen != expected && ++mismatches <= 10)
                ADD_FAILURE() << "visual 0x" << std::hex << visual << std::dec << ", request "
                              << describe(request) << ": expected format " << expected << ", chose "
                              << chosen;
        }
        ReleaseDC(window.handle(), dc);
    }
    EXPECT_EQ(mismatches, 0);
    // Both outcomes must have occurred, or the table above proved little.
    EXPECT_GT(some, 0);
    EXPECT_GT(none, 0);
}

TEST(Formats, TheProgramsRequestGetsADoubleBufferedRGBAWindowFormatWithDepth) {
    const auto configs = screenConfigs();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    const int chosen = ChoosePixelFormat(dc, &request);
    ASSERT_GE(chosen, 1);
    ASSERT_LE(chosen, static_cast<int>(configs.size()));
    const Config &c = configs[static_cast<std::size_t>(chosen - 1)];
    EXPECT_EQ(c.visual, defaultVisual());
    EXPECT_TRUE(c.window && c.renderable && c.rgba && c.doubleBuffered);
    EXPECT_GT(c.depth, 0);
    EXPECT_TRUE(SetPixelFormat(dc, chosen, &request));
    EXPECT_EQ(window.handle()->pixelFormat, chosen);
    ReleaseDC(window.handle(), dc);
}

TEST(Formats, AWindowsFormatIsSetOnceForItsLife) {
    const auto configs = screenConfigs();
    const int count = static_cast<int>(configs.size());
    const PIXELFORMATDESCRIPTOR request = programRequest();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const int own = ChoosePixelFormat(dc, &request);
    ASSERT_GE(own, 1);

    int ofAnotherVisual = 0, notForWindows = 0;
    for (const Config &c : configs) {
        if (!ofAnotherVisual && c.window && c.rgba && c.visual && c.visual != defaultVisual())
            ofAnotherVisual = c.format;
        if (!notForWindows && !c.window) notForWindows = c.format;
    }
    ASSERT_NE(ofAnotherVisual, 0);
    ASSERT_NE(notForWindows, 0);
    struct Refused {
        const char *why;
        int format;
    };
    const Refused refused[] = {{"zero", 0},
                               {"negative", -1},
                               {"past the last", count + 1},
                               {"another visual's", ofAnotherVisual},
                               {"not for windows", notForWindows}};
    for (const Refused &r : refused) {
        EXPECT_FALSE(SetPixelFormat(dc, r.format, &request)) << r.why << " format " << r.format;
        EXPECT_EQ(window.handle()->pixelFormat, 0) << "after the " << r.why << " format " << r.format;
    }

    EXPECT_TRUE(SetPixelFormat(dc, own, &request));
    EXPECT_TRUE(SetPixelFormat(dc, own, &request)) << "the same format again";
    EXPECT_FALSE(SetPixelFormat(dc, count + 1, &request));
    EXPECT_FALSE(SetPixelFormat(dc, ofAnotherVisual, &request));
    // The format belongs to the window, not to the device context.
    HDC second = GetDC(window.handle());
    EXPECT_TRUE(SetPixelFormat(second, own, &request));
    EXPECT_FALSE(SetPixelFormat(second, ofAnotherVisual, &request));
    EXPECT_EQ(window.handle()->pixelFormat, own);
    EXPECT_EQ(ReleaseDC(window.handle(), second), 1);

    // A device context goes back to its own window only.
    TestWindow other;
    EXPECT_EQ(ReleaseDC(other.handle(), dc), 0);
    EXPECT_EQ(ReleaseDC(window.handle(), dc), 1);
}

// Mesa's X server gives every visual exactly one configuration, so no window can take two formats through
// SetPixelFormat itself. The window's record is given what an earlier SetPixelFormat of another format
// would have left, to show that set-once holds even for a format the window could otherwise take.
TEST(Formats, AnEarlierFormatKeepsEvenOneTheWindowCouldTake) {
    const auto configs = screenConfigs();
    const PIXELFORMATDESCRIPTOR request = programRequest();
    TestWindow window;
    HDC dc = GetDC(window.handle());
    const int own = ChoosePixelFormat(dc, &request);
    ASSERT_GE(own, 1);
    const int earlier = own == 1 ? 2 : 1;
    window.handle()->pixelFormat = earlier;
    EXPECT_FALSE(SetPixelFormat(dc, own, &request));
    EXPECT_EQ(window.handle()->pixelFormat, earlier);
    EXPECT_EQ(x11::recordOf(window.handle())->glxWindow, XID{0}) << "a refused format made a GLX drawable";
    ReleaseDC(window.handle(), dc);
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
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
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

TEST(Formats, ContextsAndSwapsNeedTheWindowsOwnFormat) {
    const auto configs = screenConfigs();
    const PIXELFORMATDESCRIPTOR request = programRequest();
    const VisualID otherVisual = anotherVisualForTheProgram(configs);
    ASSERT_NE(otherVisual, VisualID{0});

    TestWindow window, other(otherVisual);
    HDC dc = GetDC(window.handle()), otherDC = GetDC(other.handle());
    EXPECT_EQ(wglCreateContext(dc), nullptr) << "a context on a window without a format";
    EXPECT_FALSE(SwapBuffers(dc)) << "a swap on a window without a format";

    ASSERT_TRUE(SetPixelFormat(otherDC, ChoosePixelFormat(otherDC, &request), &request));
    ASSERT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request));
    ASSERT_NE(window.handle()->pixelFormat, other.handle()->pixelFormat);
    HGLRC otherRC = wglCreateContext(otherDC);
    ASSERT_NE(otherRC, nullptr);
    EXPECT_FALSE(wglMakeCurrent(dc, otherRC)) << "a context made current on a window of another format";
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
    EXPECT_TRUE(wglMakeCurrent(otherDC, otherRC));
    EXPECT_TRUE(wglDeleteContext(otherRC));
    ReleaseDC(window.handle(), dc);
    ReleaseDC(other.handle(), otherDC);
}
