// The one place where the window system is chosen, and the forwarding of the backend contract and of the
// Win32-style calls to it.
#include "window_system.h"

#include "x11/x11.h"

namespace backend {

const WindowSystem &windowSystem() {
    static const WindowSystem &chosen = x11::windowSystem;
    return chosen;
}

int ScreenPixelsPerInch() { return windowSystem().screenPixelsPerInch(); }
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
