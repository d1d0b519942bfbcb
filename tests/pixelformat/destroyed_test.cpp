// The program's form when another client destroys its window (as xdotool windowclose does) at each step
// where it can happen: while FormCreate sets up the pixel format and the context, while the box of a
// failed call is open, as a frame begins and while one is presented. Each time the form closes once
// (FormClose releases what it holds), the application ends without waiting for anything, no box is shown
// for the window that is gone, nothing is mapped or drawn afterwards, nothing is said on stderr, and the
// driver allocates nothing of note (a frame that begins on a window just destroyed asks the server for its
// size, which Mesa's software rasteriser then takes from garbage). Each row runs in a process of its own
// (one main form per process).

// GoogleTest goes before the X headers, whose macros (None, Bool) clash with its names.
#include <gtest/gtest.h>

#include <GL/glx.h>
#include <malloc.h>
#include <unistd.h>

#include <csignal>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "Unit1.h"
#include "calls.h"
#include "wgl.h"

namespace {

struct Moment {
    const char *name;
    const char *call;       // the window is destroyed as this call begins ("tick in box": a tick in the box)
    int occurrence;         // for the nth time
    bool formatSetEarlier;  // the window has another format already, so that SetPixelFormat fails
};

void PrintTo(const Moment &moment, std::ostream *out) { *out << moment.name; }

const Moment moments[] = {
    {"BeforeChoosePixelFormat", "ChoosePixelFormat", 1, false}, {"BeforeSetPixelFormat", "SetPixelFormat", 1, false},
    {"BeforeCreatingTheContext", "wglCreateContext", 1, false}, {"BeforeMakingItCurrent", "wglMakeCurrent", 1, false},
    {"WhileTheErrorBoxIsOpen", "tick in box", 3, true},         {"AsAFrameBegins", "DrawScene", 3, false},
    {"WhilePresentingAFrame", "SwapBuffers", 3, false},
};

// The most address space the process has had, in bytes (/proc/self/status, VmPeak).
long long peakAddressSpace() {
    std::ifstream status("/proc/self/status");
    std::string key;
    long long kilobytes = 0;
    while (status >> key)
        if (key == "VmPeak:" && status >> kilobytes) return kilobytes * 1024;
    return 0;
}

void destroyByAnotherClient(Window window) {
    Display *other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
}

// The top-level windows mapped on the screen, seen by another client: the form's, and any other (a box).
class MapWatcher {
public:
    MapWatcher() : d_(XOpenDisplay(nullptr)) {
        XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
        XSync(d_, False);
    }
    ~MapWatcher() { XCloseDisplay(d_); }
    MapWatcher(const MapWatcher &) = delete;
    MapWatcher &operator=(const MapWatcher &) = delete;

    void count(Window form) {
        XSync(d_, False);
        while (XPending(d_)) {
            XEvent event;
            XNextEvent(d_, &event);
            if (event.type == MapNotify) ++(event.xmap.window == form ? formMaps : otherMaps);
        }
    }
    int formMaps = 0, otherMaps = 0;

private:
    Display *d_;
};

class DestroyedWindow : public testing::TestWithParam<Moment> {};

// Ends a test whose program never ends, saying so where stderr went before the program's was captured.
int stderrBeforeCapture = -1;
void onStuck(int) {
    const char message[] = "watchdog: the program still runs 60 s after its window was destroyed\n";
    const ssize_t written = write(stderrBeforeCapture, message, sizeof message - 1);
    static_cast<void>(written);
    _exit(1);
}

int anotherFormat(HWND window) {
    HDC dc = wgl::getDC(window);
    const PIXELFORMATDESCRIPTOR request = [] {
        PIXELFORMATDESCRIPTOR r{};
        r.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        r.cDepthBits = 24;
        r.cStencilBits = 8;
        return r;
    }();
    const int format = wgl::choosePixelFormat(dc, &request);
    wgl::releaseDC(window, dc);
    return format;
}

}  // namespace

TEST_P(DestroyedWindow, ClosesTheFormOnceAndEndsTheProgram) {
    const Moment &moment = GetParam();
    MapWatcher screen;
    calls = {};
    Window form = 0;
    int seen = 0, framesAfterwards = 0;
    long long peakBefore = 0;
    bool destroyed = false;
    const auto destroyAt = [&](const std::string &call, int count) {
        if (destroyed) {
            if (call == "DrawScene") ++framesAfterwards;
            return;
        }
        if (call != moment.call || count != moment.occurrence) return;
        destroyed = true;
        peakBefore = peakAddressSpace();
        destroyByAnotherClient(form);
    };
    calls.beforeCall = [&](const std::string &call) { destroyAt(call, call == moment.call ? ++seen : 0); };
    calls.onTickInMessageBox = [&](int ticks) { destroyAt("tick in box", ticks); };
    calls.afterGetDC = [&](HWND window) {
        form = x11::recordOf(window)->xid;
        if (!moment.formatSetEarlier) return;
        HDC dc = wgl::getDC(window);
        EXPECT_TRUE(wgl::setPixelFormat(dc, anotherFormat(window)));
        wgl::releaseDC(window, dc);
    };

    // glibc reserves 128 MB of address space for each malloc arena a new thread needs, and how many the
    // driver's threads need depends on how often they meet in malloc, which load decides: with one arena,
    // the address space grows only by what is allocated.
    mallopt(M_ARENA_MAX, 1);
    stderrBeforeCapture = dup(STDERR_FILENO);
    std::signal(SIGALRM, onStuck);
    alarm(60);
    testing::internal::CaptureStderr();
    Application->CreateForm(Form1);
    Application->Run();  // frees Form1
    Form1 = nullptr;
    alarm(0);
    XSync(x11::display(), False);
    const std::string said = testing::internal::GetCapturedStderr();
    calls.beforeCall = nullptr;
    calls.onTickInMessageBox = nullptr;

    ASSERT_TRUE(destroyed) << "the program never made the call " << moment.call;
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(said, "");
    for (const auto &message : calls.messages)
        EXPECT_EQ(message.result, 0) << "the box \"" << message.text << "\" was answered";
    screen.count(form);
    const bool boxOpenedFirst = moment.formatSetEarlier;
    const bool framesFirst = std::string(moment.call) == "SwapBuffers" || std::string(moment.call) == "DrawScene";
    EXPECT_EQ(screen.otherMaps, boxOpenedFirst ? 1 : 0) << "a box was shown for a window that is gone";
    EXPECT_EQ(screen.formMaps, framesFirst ? 1 : 0) << "the form was mapped after its window was destroyed";
    EXPECT_EQ(framesAfterwards, 0) << "frames were drawn after the window was destroyed";
    // The window's buffers are well under 1 MB; a garbage size makes them hundreds of MB or more.
    const long long grown = peakAddressSpace() - peakBefore;
    EXPECT_LT(grown, 64ll << 20) << "the address space grew by " << (grown >> 20) << " MB after the destroy";

    // FormClose ran once: the device context and the context, if there was one, were released once.
    ASSERT_EQ(calls.gotDCs.size(), 1u);
    EXPECT_EQ(calls.releasedDCs.size(), 1u);
    std::vector<HGLRC> made;
    for (HGLRC rc : calls.createdContexts)
        if (rc) made.push_back(rc);
    EXPECT_EQ(calls.deletedContexts, made);
    EXPECT_EQ(glXGetCurrentContext(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(At, DestroyedWindow, testing::ValuesIn(moments),
                         [](const testing::TestParamInfo<Moment> &m) { return std::string(m.param.name); });
