// The program's failure paths on real X servers, one table: the pixel format cannot be chosen (a server
// without GLX) or cannot be set (the window already has another format). Each shows one message box, which
// a person dismisses; no context is made, FormClose releases the device context alone, and ticks draw
// nothing. Each row runs in a process of its own (one main form per process), on the server it names.

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <GL/glx.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "calls.h"
#include "onlooker.h"
#include "person.h"
#include "pump.h"
#include "requests.h"
#include "test_window.h"
#include "wgl.h"

namespace {

// Checks the person answered one dialog titled Error, the only one there was, and that it is gone.
void expectOneDialogAnswered(Person &person) {
    EXPECT_EQ(person.finish(), 0) << "the person could not answer the dialog";
    EXPECT_NE(person.report().find("windows: 1\n"), std::string::npos) << "person saw: " << person.report();
    EXPECT_EQ(Onlooker().errorDialogsOnScreen(), 0) << "the dialog is still on the screen";
}

// Builds Form1 as the program does while a person waits for the error box, lets a few ticks pass while
// it is open, then presses Return.
void createFormAnsweringTheErrorBox() {
    Person person({"Error", "--wait-for-go", "key", "Return"});
    calls.onTickInMessageBox = [&person](int ticks) {
        if (ticks == 3) person.go();
    };
    Watchdog watchdog(60);
    Application->CreateForm(Form1);
    calls.onTickInMessageBox = nullptr;
    expectOneDialogAnswered(person);
}

using Calls = std::vector<std::string>;

// What a failed FormCreate must leave: these calls in this order, one message with this text, ticks that
// ran in its loop and drew nothing, no context, and the one device context released by the close that
// FormCreate asked for.
void expectFailedCreation(const Calls &order, const char *message) {
    EXPECT_EQ(calls.order, order);
    ASSERT_EQ(calls.messages.size(), 1u);
    const auto &shown = calls.messages[0];
    EXPECT_EQ(shown.text, message);
    EXPECT_EQ(shown.caption, "Error");
    EXPECT_EQ(shown.owner, nullptr);
    EXPECT_EQ(shown.type, MB_OK);
    EXPECT_EQ(shown.result, IDOK);
    EXPECT_GE(shown.ticksWhileOpen, 3) << "Timer1 did not tick while the box was open";

    ASSERT_EQ(calls.gotDCs.size(), 1u);
    ASSERT_EQ(calls.releasedDCs.size(), 1u);
    EXPECT_EQ(calls.releasedDCs[0].first, Form1->Handle());
    EXPECT_EQ(calls.releasedDCs[0].second, calls.gotDCs[0]);
    EXPECT_TRUE(calls.createdContexts.empty()) << "a context was created";
    EXPECT_TRUE(calls.madeCurrent.empty());
    EXPECT_TRUE(calls.deletedContexts.empty());
    EXPECT_EQ(calls.swaps, 0) << "a frame was presented";
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    // The user's close later runs FormClose again: nothing is left to release.
    TCloseAction action = caHide;
    Form1->FormClose(Form1, action);
    EXPECT_EQ(calls.order, order) << "the second FormClose released something";

    // Ticks go on and draw nothing.
    const int before = calls.drawScenes;
    EXPECT_TRUE(PumpUntil([&] { return calls.drawScenes >= before + 3; }, 10)) << "Timer1 stopped ticking";
    EXPECT_EQ(calls.swaps, 0) << "a tick presented a frame";
    EXPECT_EQ(calls.messages.size(), 1u);
}

// Calls SetupPixelFormat on the window while a person waits to press Return; returns its result.
bool setUpAnsweringTheErrorBox(HWND window) {
    Person person({"Error", "key", "Return"});
    Watchdog watchdog(60);
    HDC dc = GetDC(window);
    const bool result = SetupPixelFormat(dc);
    ReleaseDC(window, dc);
    expectOneDialogAnswered(person);
    return result;
}

}  // namespace

// On `with-xvfb --no-glx`. Why nothing is offered is said once, in one line, however often it is asked
// (choosing and setting both ask).
TEST(NoGlx, NothingIsOfferedAndNothingBreaks) {
    TestWindow window;
    const PIXELFORMATDESCRIPTOR request = programRequest();
    testing::internal::CaptureStderr();
    HDC dc = GetDC(window.handle());
    EXPECT_EQ(ChoosePixelFormat(dc, &request), 0);
    EXPECT_FALSE(SetPixelFormat(dc, 1, &request));
    EXPECT_EQ(wglCreateContext(dc), nullptr);
    EXPECT_FALSE(SwapBuffers(dc));
    EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
    EXPECT_EQ(ReleaseDC(window.handle(), dc), 1);
    XSync(x11::display(), False);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "boxview: GLX: no pixel formats: the X server on display \"" +
                                                          std::string(DisplayString(x11::display())) +
                                                          "\" has no GLX\n");
}

namespace {

// One way for the pixel format to fail. For "already set", the window is given another format first, for
// real, through the layer's own SetPixelFormat (not the tapped one, so the program's calls stay apart).
struct FailurePath {
    const char *name;
    bool formatSetEarlier;  // the window already has another format; otherwise the server has no GLX
    const char *message;    // the box's text
    Calls order;            // the Win32-style calls, from getting the device context to releasing it
};

void PrintTo(const FailurePath &path, std::ostream *out) { *out << path.name; }

const FailurePath failurePaths[] = {
    {"NothingToChoose", false, "ChoosePixelFormat failed", {"GetDC", "ChoosePixelFormat", "MessageBoxA", "ReleaseDC"}},
    {"AlreadySet",
     true,
     "SetPixelFormat failed",
     {"GetDC", "ChoosePixelFormat", "SetPixelFormat", "MessageBoxA", "ReleaseDC"}},
};

// A valid format other than the one the program gets: one with a stencil buffer.
int anotherFormat() {
    Display *d = x11::display();
    int count = 0, another = 0;
    GLXFBConfig *configs = glXGetFBConfigs(d, DefaultScreen(d), &count);
    for (int i = 0; i < count && !another; ++i) {
        int window = 0, stencil = 0, doubleBuffered = 0, visual = 0;
        glXGetFBConfigAttrib(d, configs[i], GLX_DRAWABLE_TYPE, &window);
        glXGetFBConfigAttrib(d, configs[i], GLX_STENCIL_SIZE, &stencil);
        glXGetFBConfigAttrib(d, configs[i], GLX_DOUBLEBUFFER, &doubleBuffered);
        glXGetFBConfigAttrib(d, configs[i], GLX_VISUAL_ID, &visual);
        if ((window & GLX_WINDOW_BIT) && stencil && doubleBuffered && visual) another = i + 1;
    }
    if (configs) XFree(configs);
    return another;
}

bool setFormatFirst(HWND window, int format) {
    HDC dc = wgl::getDC(window);
    const BOOL set = wgl::setPixelFormat(dc, format);
    wgl::releaseDC(window, dc);
    return set;
}

// What both paths share: one choice, which finds nothing exactly when there is no GLX, and a refused
// setting of a format other than the earlier one when there is.
void expectTheChoiceAndTheSetting(const FailurePath &path, int earlier) {
    ASSERT_EQ(calls.chosenFormats.size(), 1u);
    EXPECT_EQ(calls.chosenFormats[0] != 0, path.formatSetEarlier)
        << "ChoosePixelFormat gave " << calls.chosenFormats[0];
    for (const auto &[format, result] : calls.setFormats) {
        EXPECT_NE(format, earlier) << "SetPixelFormat was given the earlier format";
        EXPECT_FALSE(result) << "SetPixelFormat took format " << format << " over format " << earlier;
    }
}

class PixelFormatFailure : public testing::TestWithParam<FailurePath> {};

}  // namespace

TEST_P(PixelFormatFailure, SetupPixelFormatReportsItOnce) {
    const FailurePath &path = GetParam();
    TestWindow window;
    const int earlier = path.formatSetEarlier ? anotherFormat() : 0;
    if (earlier) {
        ASSERT_TRUE(setFormatFirst(window.handle(), earlier));
    }
    calls = {};
    EXPECT_FALSE(setUpAnsweringTheErrorBox(window.handle()));
    EXPECT_EQ(calls.order, path.order);
    ASSERT_EQ(calls.messages.size(), 1u);
    EXPECT_EQ(calls.messages[0].text, path.message);
    EXPECT_EQ(calls.messages[0].caption, "Error");
    expectTheChoiceAndTheSetting(path, earlier);
}

TEST_P(PixelFormatFailure, FormCreateReportsItAndRunsWithoutContext) {
    const FailurePath &path = GetParam();
    const int earlier = path.formatSetEarlier ? anotherFormat() : 0;
    calls = {};
    if (earlier) calls.afterGetDC = [earlier](HWND window) { EXPECT_TRUE(setFormatFirst(window, earlier)); };
    createFormAnsweringTheErrorBox();
    expectFailedCreation(path.order, path.message);
    expectTheChoiceAndTheSetting(path, earlier);
    delete Form1;
    Form1 = nullptr;
}

// Each row on its own server: with-xvfb --no-glx for the first, a plain with-xvfb for the second.
const auto pathName = [](const testing::TestParamInfo<FailurePath> &info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(NoGlx, PixelFormatFailure, testing::Values(failurePaths[0]), pathName);
INSTANTIATE_TEST_SUITE_P(SetFailure, PixelFormatFailure, testing::Values(failurePaths[1]), pathName);

// On `with-xvfb`: the normal path, closed twice.
TEST(FormClose, TwiceReleasesEachHandleOnce) {
    calls = {};
    Watchdog watchdog(60);
    Application->CreateForm(Form1);
    ASSERT_TRUE(calls.messages.empty()) << "unexpected message: " << calls.messages[0].text;
    EXPECT_EQ(calls.order,
              (Calls{"GetDC", "ChoosePixelFormat", "SetPixelFormat", "wglCreateContext", "wglMakeCurrent"}));
    ASSERT_EQ(calls.gotDCs.size(), 1u);
    ASSERT_EQ(calls.createdContexts.size(), 1u);
    ASSERT_NE(calls.createdContexts[0], nullptr);
    ASSERT_EQ(calls.madeCurrent.size(), 1u);
    const HDC dc = calls.gotDCs[0];
    const HGLRC rc = calls.createdContexts[0];
    EXPECT_NE(glXGetCurrentContext(), nullptr);
    // Ticks draw and present while the context exists: the counts below are not zero for want of a tap.
    EXPECT_TRUE(PumpUntil([] { return calls.swaps >= 2; }, 10)) << "no frames were presented";

    calls.order.clear();
    TCloseAction action = caHide;
    Form1->FormClose(Form1, action);
    Form1->FormClose(Form1, action);
    EXPECT_EQ(calls.order, (Calls{"wglMakeCurrent", "wglDeleteContext", "ReleaseDC"}));
    using MadeCurrent = std::pair<HDC, HGLRC>;
    EXPECT_EQ(calls.madeCurrent, (std::vector<MadeCurrent>{{dc, rc}, {dc, nullptr}}));
    EXPECT_EQ(calls.deletedContexts, std::vector<HGLRC>{rc});
    EXPECT_EQ(calls.releasedDCs, (std::vector<std::pair<HWND, HDC>>{{Form1->Handle(), dc}}));
    EXPECT_EQ(glXGetCurrentContext(), nullptr);

    const int swaps = calls.swaps, before = calls.drawScenes;
    EXPECT_TRUE(PumpUntil([&] { return calls.drawScenes >= before + 3; }, 10));
    EXPECT_EQ(calls.swaps, swaps) << "a tick after the close presented a frame";
    delete Form1;
    Form1 = nullptr;
}
