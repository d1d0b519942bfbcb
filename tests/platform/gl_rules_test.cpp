// The Win32 rules of pixel formats and contexts, one table run on every Linux window system (X11 on Xvfb,
// Wayland on weston): windows are the component library's own form windows, and what a rule claims is
// checked with what OpenGL itself reports on the window (its depth, stencil and double buffering, and
// whether any context is current), not with what the layer returned.
// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "Forms.h"
#include "backend.h"
#include "handles.h"
#include "requests.h"
#include "winapi.h"
#include "window_system.h"
#include "x11.h"

namespace {

// A hidden form window, as the program's form has.
class TestWindow {
public:
    TestWindow() : window_(backend::CreateFormWindow(&form_, {"GL rules", 64, 48, clBtnFace, {}})) {}
    ~TestWindow() { backend::DestroyFormWindow(window_); }
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;
    HWND handle() { return backend::FormWindowHandle(window_); }

private:
    TForm form_{nullptr};
    backend::FormWindow *window_;
};

// A device context of a window, released at the end of the scope.
class DC {
public:
    explicit DC(TestWindow &window) : window_(window.handle()), dc_(GetDC(window_)) {}
    ~DC() { ReleaseDC(window_, dc_); }
    DC(const DC &) = delete;
    DC &operator=(const DC &) = delete;
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Depth 24 and stencil 8, which every window system offers.
PIXELFORMATDESCRIPTOR withStencil() {
    PIXELFORMATDESCRIPTOR request = programRequest();
    request.cDepthBits = 24;
    request.cStencilBits = 8;
    return request;
}

// A window given the format closest to the request, and a device context of it.
struct WindowWithFormat {
    explicit WindowWithFormat(const PIXELFORMATDESCRIPTOR &request = programRequest())
        : dc(window), set(SetPixelFormat(dc, ChoosePixelFormat(dc, &request), &request)) {}
    TestWindow window;
    DC dc;
    bool set;
};

bool contextIsCurrent() { return glGetString(GL_VERSION) != nullptr; }

bool onWayland() { return std::string(backend::windowSystem().name) != "X11"; }

// What the test's requests and any X errors they raise have made the layer say, once the X server has
// answered them all.
std::string saidSinceCapture() {
    if (!onWayland()) XSync(x11::display(), False);
    return testing::internal::GetCapturedStderr();
}

// What OpenGL reports of the window's drawable, through a context of the window's format.
struct Drawable {
    int depth = -1, stencil = -1;
    bool doubleBuffered = false;
};

Drawable drawableOf(HDC dc) {
    Drawable d;
    HGLRC rc = wglCreateContext(dc);
    if (!rc || !wglMakeCurrent(dc, rc)) return d;
    GLboolean doubleBuffered = GL_FALSE;
    glGetIntegerv(GL_DEPTH_BITS, &d.depth);
    glGetIntegerv(GL_STENCIL_BITS, &d.stencil);
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    d.doubleBuffered = doubleBuffered == GL_TRUE;
    wglMakeCurrent(dc, nullptr);
    wglDeleteContext(rc);
    return d;
}

// Makes the system itself refuse to make the context current on the window, for as long as it lives: on
// X11 another client destroys the window GL draws to (as xdotool windowclose does), and the X server
// refuses its drawable; EGL refuses a context that another thread holds current (GLX in Mesa does not).
// On X11 that is the child of the format's visual, not the form's own window: a form whose window is
// destroyed closes for good, and what fails on it then needs no line.
class SystemRefusal {
public:
    SystemRefusal(TestWindow &window, HDC dc, HGLRC rc) {
        if (std::string(backend::windowSystem().name) == "X11") {
            const x11::WindowRecord *record = x11::recordOf(window.handle());
            EXPECT_NE(record->child, 0u) << "the program's format is expected to draw to a child on Xvfb";
            Display *other = XOpenDisplay(nullptr);
            XDestroyWindow(other, record->child ? record->child : record->xid);
            XCloseDisplay(other);
            return;
        }
        holder_ = std::thread([this, dc, rc] {
            made_.set_value(wglMakeCurrent(dc, rc));
            letGo_.get_future().wait();
            wglMakeCurrent(dc, nullptr);
        });
        EXPECT_TRUE(made_.get_future().get()) << "another thread cannot make the context current";
    }
    ~SystemRefusal() {
        if (holder_.joinable()) {
            letGo_.set_value();
            holder_.join();
        }
        Application->ProcessMessages();  // the form window hears that it is gone, if it is
    }

private:
    std::thread holder_;
    std::promise<bool> made_;
    std::promise<void> letGo_;
};

struct Rule {
    const char *name;
    std::function<void()> check;
};

void PrintTo(const Rule &rule, std::ostream *out) { *out << rule.name; }

const Rule rules[] = {
    {"TheProgramsRequestGetsDepth16NoStencilAndTwoBuffers",
     [] {
         WindowWithFormat w;
         ASSERT_TRUE(w.set);
         const Drawable d = drawableOf(w.dc);
         EXPECT_EQ(d.depth, 16);
         EXPECT_EQ(d.stencil, 0);
         EXPECT_TRUE(d.doubleBuffered);
     }},
    {"ARequestMapsItsFlagsAndCountsOntoTheFormats",
     [] {
         PIXELFORMATDESCRIPTOR request = withStencil();
         // A pixel type the system does not know still gets RGBA, as on Windows.
         request.iPixelType = 7;
         WindowWithFormat w(request);
         ASSERT_TRUE(w.set);
         const Drawable d = drawableOf(w.dc);
         EXPECT_EQ(d.stencil, 8);
         EXPECT_EQ(d.depth, 24);
     }},
    {"AWindowsFormatIsSetOnceForItsLife",
     [] {
         TestWindow window;
         DC dc(window);
         const PIXELFORMATDESCRIPTOR request = programRequest(), stencil = withStencil();
         const int own = ChoosePixelFormat(dc, &request), another = ChoosePixelFormat(dc, &stencil);
         ASSERT_NE(own, another);
         for (const int refused : {0, -1, INT_MAX}) {
             EXPECT_FALSE(SetPixelFormat(dc, refused, &request)) << "format " << refused;
             EXPECT_EQ(window.handle()->pixelFormat, 0) << "after format " << refused;
         }
         EXPECT_TRUE(SetPixelFormat(dc, own, &request));
         EXPECT_TRUE(SetPixelFormat(dc, own, &request)) << "the same format again";
         EXPECT_FALSE(SetPixelFormat(dc, another, &stencil)) << "another format after the first";
         // The format belongs to the window, not to the device context.
         DC second(window);
         EXPECT_TRUE(SetPixelFormat(second, own, &request)) << "the window's format through another DC";
         EXPECT_FALSE(SetPixelFormat(second, another, &stencil));
         EXPECT_EQ(window.handle()->pixelFormat, own);
         EXPECT_EQ(drawableOf(second).stencil, 0) << "the refused format's stencil reached the window";
     }},
    {"AnEarlierFormatKeepsTheProgramsOut",
     [] {
         TestWindow window;
         DC dc(window);
         const PIXELFORMATDESCRIPTOR request = programRequest(), stencil = withStencil();
         const int own = ChoosePixelFormat(dc, &request), earlier = ChoosePixelFormat(dc, &stencil);
         ASSERT_NE(earlier, own);
         ASSERT_TRUE(SetPixelFormat(dc, earlier, &stencil));
         EXPECT_FALSE(SetPixelFormat(dc, own, &request));
         EXPECT_TRUE(SetPixelFormat(dc, earlier, &request)) << "the same format again";
         EXPECT_EQ(window.handle()->pixelFormat, earlier);
         EXPECT_GT(drawableOf(dc).stencil, 0) << "the window's drawable is not the earlier format's";
     }},
    {"ADeviceContextGoesBackToItsOwnWindowOnly",
     [] {
         TestWindow window, other;
         HDC dc = GetDC(window.handle());
         ASSERT_NE(dc, nullptr);
         EXPECT_EQ(ReleaseDC(other.handle(), dc), 0);
         EXPECT_EQ(ReleaseDC(window.handle(), dc), 1);
     }},
    {"AWindowWithoutAFormatHasNoContextAndNoSwap",
     [] {
         TestWindow window;
         DC dc(window);
         testing::internal::CaptureStderr();
         EXPECT_EQ(wglCreateContext(dc), nullptr);
         EXPECT_FALSE(SwapBuffers(dc));
         EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the program's own message says why";
     }},
    {"AContextIsMadeCurrentOnlyOnAWindowOfItsFormat",
     [] {
         WindowWithFormat own, other(withStencil());
         ASSERT_TRUE(own.set && other.set);
         HDC dc = own.dc, otherDC = other.dc;
         HGLRC otherRC = wglCreateContext(otherDC);
         ASSERT_NE(otherRC, nullptr);
         testing::internal::CaptureStderr();
         EXPECT_FALSE(wglMakeCurrent(dc, otherRC));
         const std::string said = testing::internal::GetCapturedStderr();
         EXPECT_FALSE(contextIsCurrent());
         const std::string expected =
             "cannot make a context of pixel format " + std::to_string(other.window.handle()->pixelFormat) +
             " current on a window of pixel format " + std::to_string(own.window.handle()->pixelFormat) + "\n";
         EXPECT_NE(said.find(expected), std::string::npos) << "said: " << said;
         EXPECT_TRUE(wglMakeCurrent(otherDC, otherRC));
         EXPECT_TRUE(contextIsCurrent());
         EXPECT_TRUE(wglDeleteContext(otherRC));
     }},
    {"ACurrentContextIsReleasedBeforeItIsDeleted",
     [] {
         WindowWithFormat w;
         ASSERT_TRUE(w.set);
         HDC dc = w.dc;
         EXPECT_TRUE(wglMakeCurrent(dc, nullptr)) << "nothing current: nothing to release";
         HGLRC rc = wglCreateContext(dc);
         ASSERT_NE(rc, nullptr);
         ASSERT_TRUE(wglMakeCurrent(dc, rc));
         ASSERT_TRUE(contextIsCurrent());
         EXPECT_TRUE(SwapBuffers(dc));
         EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
         EXPECT_FALSE(contextIsCurrent()) << "wglMakeCurrent(dc, 0) left a context current";
         EXPECT_TRUE(wglMakeCurrent(dc, rc));
         EXPECT_TRUE(wglDeleteContext(rc));
         EXPECT_FALSE(contextIsCurrent()) << "the deleted context is still current";
     }},
    {"ASwapIsSaidOnceWhenTheSystemRefusesIt",
     [] {
         // Win32 and GLX present any window's back buffer; EGL only a surface of the context current on the
         // calling thread, and refuses the others, for as long as that lasts: said once.
         WindowWithFormat own, other;
         ASSERT_TRUE(own.set && other.set);
         HGLRC rc = wglCreateContext(own.dc);
         ASSERT_NE(rc, nullptr);
         testing::internal::CaptureStderr();
         const BOOL noneCurrent = SwapBuffers(other.dc);
         ASSERT_TRUE(wglMakeCurrent(own.dc, rc));
         const BOOL first = SwapBuffers(other.dc), second = SwapBuffers(other.dc), ownSwap = SwapBuffers(own.dc);
         const std::string said = saidSinceCapture();
         EXPECT_TRUE(noneCurrent) << "with nothing current nothing was drawn, and Win32's swap succeeds";
         EXPECT_TRUE(ownSwap);
         if (onWayland()) {
             EXPECT_FALSE(first);
             EXPECT_FALSE(second);
             EXPECT_EQ(said, "boxview: EGL: cannot present the frame of a window of pixel format " +
                                 std::to_string(other.window.handle()->pixelFormat) + ": EGL_BAD_SURFACE (0x300d)\n");
         } else {
             EXPECT_TRUE(first);
             EXPECT_TRUE(second);
             EXPECT_EQ(said, "");
         }
         EXPECT_TRUE(wglMakeCurrent(own.dc, nullptr));
         EXPECT_TRUE(wglDeleteContext(rc));
     }},
    {"AContextTheSystemWillNotMakeCurrentIsSaidInOneLine",
     [] {
         WindowWithFormat w;
         ASSERT_TRUE(w.set);
         HDC dc = w.dc;
         HGLRC rc = wglCreateContext(dc);
         ASSERT_NE(rc, nullptr);
         {
             SystemRefusal refusal(w.window, dc, rc);
             testing::internal::CaptureStderr();
             EXPECT_FALSE(wglMakeCurrent(dc, rc));
             const std::string said = testing::internal::GetCapturedStderr();
             EXPECT_FALSE(contextIsCurrent());
             const std::string expected = ": cannot make the OpenGL context of pixel format " +
                                          std::to_string(w.window.handle()->pixelFormat) + " current: ";
             EXPECT_NE(said.find(expected), std::string::npos) << "said: " << said;
             EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said: " << said;
         }
         EXPECT_TRUE(wglDeleteContext(rc));
     }},
};

class GLRules : public testing::TestWithParam<Rule> {};

TEST_P(GLRules, Hold) { GetParam().check(); }

INSTANTIATE_TEST_SUITE_P(EveryWindowSystem, GLRules, testing::ValuesIn(rules),
                         [](const testing::TestParamInfo<Rule> &rule) { return std::string(rule.param.name); });

// Run with MESA_GL_VERSION_OVERRIDE=0.5, which makes Mesa refuse every context: the format is set, the
// context cannot be made, and the reason is said once in one line, however often the call is made.
TEST(NoContext, TheReasonIsSaidOnceInOneLine) {
    WindowWithFormat w;
    ASSERT_TRUE(w.set);
    testing::internal::CaptureStderr();
    EXPECT_EQ(wglCreateContext(w.dc), nullptr);
    EXPECT_EQ(wglCreateContext(w.dc), nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string expected =
        ": cannot create an OpenGL context for pixel format " + std::to_string(w.window.handle()->pixelFormat) + ": ";
    EXPECT_EQ(said.rfind("boxview: ", 0), 0u) << "said: " << said;
    EXPECT_NE(said.find(expected), std::string::npos) << "said: " << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said: " << said;
}

// Run with LIBGL_ALWAYS_INDIRECT=1 on a server that offers indirect contexts (with-xvfb --indirect-glx): the
// X server itself releases an indirect context, and refuses once another client has destroyed the window
// the context was current on. Each refused release is said in one line, whether the program asks for it
// or wglDeleteContext does before deleting a current context; the deletion goes on.
TEST(NoRelease, EachRefusalIsSaidInOneLine) {
    ASSERT_FALSE(onWayland());
    const auto currentOnAWindowAnotherClientDestroys = [](WindowWithFormat &w) {
        HGLRC rc = wglCreateContext(w.dc);
        EXPECT_NE(rc, nullptr);
        EXPECT_TRUE(wglMakeCurrent(w.dc, rc));
        EXPECT_TRUE(contextIsCurrent());
        Display *other = XOpenDisplay(nullptr);
        XDestroyWindow(other, x11::recordOf(w.window.handle())->xid);
        XCloseDisplay(other);
        return rc;
    };
    const std::string refused = "boxview: GLX: cannot release the current OpenGL context: GLXBadCurrentWindow\n";

    WindowWithFormat first;
    ASSERT_TRUE(first.set);
    HGLRC rc = currentOnAWindowAnotherClientDestroys(first);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(wglMakeCurrent(first.dc, nullptr));
    EXPECT_EQ(saidSinceCapture(), refused) << "asked by the program";
    EXPECT_TRUE(wglDeleteContext(rc));

    WindowWithFormat second;
    ASSERT_TRUE(second.set);
    rc = currentOnAWindowAnotherClientDestroys(second);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(wglDeleteContext(rc));
    EXPECT_EQ(saidSinceCapture(), refused) << "asked by wglDeleteContext";
    Application->ProcessMessages();  // the form windows hear that they are gone
}

}  // namespace
