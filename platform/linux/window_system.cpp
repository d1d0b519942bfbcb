// The one place where the window system is chosen, and the forwarding of the backend contract and of the
// Win32-style calls to it.
#include "window_system.h"

#include <cstdlib>
#include <cstring>

#include "report.h"
#include "wayland/wayland_backend.h"
#include "x11/x11.h"

namespace backend {

namespace {

bool set(const char *variable) {
    const char *value = std::getenv(variable);
    return value && *value;
}

// BOXVIEW_PLATFORM=x11|wayland forces one, as other toolkits' equivalents do. Otherwise Wayland when a
// compositor answers (WAYLAND_DISPLAY, or its default socket), else X11 when DISPLAY is set.
const WindowSystem &choose() {
    if (const char *forced = std::getenv("BOXVIEW_PLATFORM"); forced && *forced) {
        if (std::strcmp(forced, "wayland") == 0) return wayland::windowSystem;
        if (std::strcmp(forced, "x11") == 0) return x11::windowSystem;
        platform::fail("platform", "BOXVIEW_PLATFORM is \"%s\"; it must be \"x11\" or \"wayland\"", forced);
    }
    if (wayland::compositorAnswers()) return wayland::windowSystem;
    if (set("DISPLAY")) return x11::windowSystem;
    const char *socket = std::getenv("WAYLAND_DISPLAY");
    platform::fail("platform", "no Wayland compositor answers on \"%s\" (WAYLAND_DISPLAY) and DISPLAY is not set",
                   socket && *socket ? socket : "wayland-0");
}

}  // namespace

const WindowSystem &windowSystem() {
    static const WindowSystem &chosen = choose();
    return chosen;
}

int ScreenPixelsPerInch() { return windowSystem().screenPixelsPerInch(); }
int TextHeightOf(const char *fontName, int pixelHeight) {
    return windowSystem().textHeightOf(fontName, pixelHeight);
}
FormWindow *CreateFormWindow(TForm *form, const FormWindowParams &params) {
    return windowSystem().createFormWindow(form, params);
}
void DestroyFormWindow(FormWindow *window) { windowSystem().destroyFormWindow(window); }
HWND FormWindowHandle(const FormWindow *window) { return windowSystem().formWindowHandle(window); }
void ShowFormWindow(FormWindow *window) { windowSystem().showFormWindow(window); }
void OuterSize(const FormWindow *window, int &width, int &height) { windowSystem().outerSize(window, width, height); }
Timer *StartTimer(TTimer *timer, unsigned milliseconds) { return windowSystem().startTimer(timer, milliseconds); }
void StopTimer(Timer *timer) { windowSystem().stopTimer(timer); }
void RunMessageLoop(const std::function<bool()> &done) { windowSystem().runMessageLoop(done); }
void ProcessPending() { windowSystem().processPending(); }
void WakeMessageLoop() { windowSystem().wakeMessageLoop(); }

}  // namespace backend

using backend::windowSystem;

HDC GetDC(HWND window) { return windowSystem().getDC(window); }
int ReleaseDC(HWND window, HDC dc) { return windowSystem().releaseDC(window, dc); }
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor) {
    return windowSystem().choosePixelFormat(dc, descriptor);
}
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *descriptor) {
    return windowSystem().setPixelFormat(dc, format, descriptor);
}
BOOL SwapBuffers(HDC dc) { return windowSystem().swapBuffers(dc); }
HGLRC wglCreateContext(HDC dc) { return windowSystem().createContext(dc); }
BOOL wglMakeCurrent(HDC dc, HGLRC context) { return windowSystem().makeCurrent(dc, context); }
BOOL wglDeleteContext(HGLRC context) { return windowSystem().deleteContext(context); }
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    return windowSystem().messageBox(owner, text, caption, type);
}
