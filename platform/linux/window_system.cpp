// The backend contract (backend.h) over the window system of this process (chosen in
// choose_window_system.cpp on the desktop, the page's own in the browser build).
#include "window_system.h"

#include "Forms.h"
#include "fonts.h"
#include "timers.h"

namespace backend {

FormWindow::FormWindow(TForm *form) : form_(form) { loop::addDrainListener(this); }

FormWindow::~FormWindow() { loop::removeDrainListener(this); }

void FormWindow::tellCloseRequested() const { form_->CloseRequested(); }

void FormWindow::tellWindowDestroyed() const {
    loop::quit();
    form_->WindowDestroyed();
}

void FormWindow::queueDrained() {
    if (!sizeChanged_ || sizeStillSettling()) return;
    sizeChanged_ = false;
    int width = 0, height = 0;
    outerSize(width, height);
    form_->WindowSizeChanged(width, height);
}

int ScreenPixelsPerInch() { return windowSystem().screenPixelsPerInch(); }
int TextHeightOf(const char *fontName, int pixelHeight) { return fonts::textHeightOf(fontName, pixelHeight); }
FormWindow *CreateFormWindow(TForm *form, const FormWindowParams &params) {
    return windowSystem().createFormWindow(form, params);
}
void DestroyFormWindow(FormWindow *window) { delete window; }
HWND FormWindowHandle(const FormWindow *window) { return window->handle(); }
void ShowFormWindow(FormWindow *window) { window->show(); }
void OuterSize(const FormWindow *window, int &width, int &height) { window->outerSize(width, height); }
Timer *StartTimer(TTimer *timer, unsigned milliseconds) { return timers::start(timer, milliseconds); }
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
