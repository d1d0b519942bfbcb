// The one place where the window system is chosen, and the backend contract (backend.h) over it.
#include "window_system.h"

#include <cstdlib>
#include <cstring>

#include "fonts.h"
#include "report.h"
#include "timers.h"

namespace backend {

namespace {

// BOXVIEW_PLATFORM=x11|wayland forces one, as other toolkits' equivalents do. Otherwise Wayland when a
// compositor answers (WAYLAND_DISPLAY, or its default socket), else X11 when DISPLAY is set.
const WindowSystem &choose() {
    if (const char *forced = std::getenv("BOXVIEW_PLATFORM"); forced && *forced) {
        if (std::strcmp(forced, "wayland") == 0) return wayland::windowSystem;
        if (std::strcmp(forced, "x11") == 0) return x11::windowSystem;
        platform::fail("platform", "BOXVIEW_PLATFORM is \"%s\"; it must be \"x11\" or \"wayland\"", forced);
    }
    if (wayland::windowSystem.answers()) return wayland::windowSystem;
    if (x11::windowSystem.answers()) return x11::windowSystem;
    platform::fail("platform", "Wayland: %s; X11: DISPLAY is not set", wayland::unreachable().c_str());
}

}  // namespace

FormWindow::FormWindow(TForm *form) : form_(form) { loop::addDrainListener(this); }

FormWindow::~FormWindow() { loop::removeDrainListener(this); }

void FormWindow::queueDrained() {
    if (!sizeChanged_ || sizeStillSettling()) return;
    sizeChanged_ = false;
    int width = 0, height = 0;
    outerSize(width, height);
    form_->WindowSizeChanged(width, height);
}

const WindowSystem &windowSystem() {
    static const WindowSystem &chosen = choose();
    return chosen;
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
// Only the program ends its loop: no message comes from outside.
bool RunMessageLoop(const std::function<bool()> &done, int &) {
    loop::runUntil(done);
    return true;
}
void ProcessPending() { loop::processPending(); }
// The loop asks done() again after every event and tick, and only a handler it runs can change the
// answer (one thread, no signals): nothing to wake.
void WakeMessageLoop() {}

}  // namespace backend
