// The backend contract (backend.h) over the window system of this process (chosen in
// choose_window_system.cpp on the desktop, the page's own in the browser build).
#include "window_system.h"

#include "fonts.h"
#include "timers.h"

namespace backend {
namespace {

// How long the first frame after the show may wait for the window to be ready for it.
constexpr auto firstFrameWait = std::chrono::milliseconds(500);

}  // namespace

FormWindow::FormWindow(FormEvents *form) : form_(form) { loop::addDrainListener(this); }

FormWindow::~FormWindow() {
    loop::removeDrainListener(this);
    if (awaitingFirstFrame_) loop::releaseTicks();
}

void FormWindow::tellCloseRequested() const { form_->CloseRequested(); }

void FormWindow::tellWindowDestroyed() const {
    loop::quit();
    form_->WindowDestroyed();
}

void FormWindow::holdFirstFrame() {
    awaitingFirstFrame_ = true;
    firstFrameBy_ = loop::Clock::now() + firstFrameWait;
    loop::holdTicks(firstFrameBy_);
}

bool FormWindow::beforeFirstFrame() const { return awaitingFirstFrame_ && loop::Clock::now() < firstFrameBy_; }

void FormWindow::queueDrained() {
    if (sizeChanged_ && !sizeStillSettling()) {
        sizeChanged_ = false;
        int width = 0, height = 0;
        outerSize(width, height);
        form_->WindowSizeChanged(width, height);
    }
    // The first frame is drawn once the form has the outer size the window is ready with.
    if (awaitingFirstFrame_ && readyForFirstFrame() && !sizeChanged_) {
        awaitingFirstFrame_ = false;
        loop::releaseTicks();
    }
}

int ScreenPixelsPerInch() { return windowSystem().screenPixelsPerInch(); }
int TextHeightOf(const char *fontName, int pixelHeight) { return fonts::textHeightOf(fontName, pixelHeight); }
FormWindow *CreateFormWindow(FormEvents *form, const FormWindowParams &params) {
    return windowSystem().createFormWindow(form, params);
}
void DestroyFormWindow(FormWindow *window) { delete window; }
HWND FormWindowHandle(const FormWindow *window) { return window->handle(); }
void ShowFormWindow(FormWindow *window) { window->show(); }
void OuterSize(const FormWindow *window, int &width, int &height) { window->outerSize(width, height); }
Timer *StartTimer(TimerEvents *timer, unsigned milliseconds) { return timers::start(timer, milliseconds); }
void StopTimer(Timer *timer) { timers::stop(timer); }
// Only the program ends its loop, or a form's window gone for good (loop::quit): no message comes from
// outside.
bool RunMessageLoop(const std::function<bool()> &done, int &) {
    loop::runUntil(done);
    return done();
}
void ProcessPending() { loop::processPending(); }
// The loop asks done() again after every event and tick, and only a handler it runs can change the
// answer (one thread, no signals): nothing to wake.
void WakeMessageLoop() {}

}  // namespace backend
