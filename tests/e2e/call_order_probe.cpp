// Preloaded into the program by a test: logs when a window is shown, which viewports are set, when frames
// are drawn and what text is drawn, in call order, to the file named by $CALL_ORDER_LOG, then passes each call on
// unchanged.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void note(const std::string &what) {
    static FILE *log = std::getenv("CALL_ORDER_LOG") ? std::fopen(std::getenv("CALL_ORDER_LOG"), "w") : nullptr;
    if (!log) return;
    std::fprintf(log, "%s\n", what.c_str());
    std::fflush(log);
}

template <class Function>
Function real(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int XMapWindow(Display *display, Window window) {
    static auto next = real<int (*)(Display *, Window)>("XMapWindow");
    note("XMapWindow " + std::to_string(window));
    return next(display, window);
}

extern "C" void glClear(GLbitfield mask) {
    static auto next = real<void (*)(GLbitfield)>("glClear");
    note("glClear");
    next(mask);
}

extern "C" void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    static auto next = real<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport");
    note("glViewport " + std::to_string(width) + "x" + std::to_string(height));
    next(x, y, width, height);
}

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    static auto next = real<void (*)(Display *, GLXDrawable)>("glXSwapBuffers");
    note("glXSwapBuffers");
    next(display, drawable);
}

extern "C" int XDrawString(Display *display, Drawable drawable, GC gc, int x, int y, const char *text, int length) {
    static auto next = real<int (*)(Display *, Drawable, GC, int, int, const char *, int)>("XDrawString");
    note("XDrawString " + std::string(text, static_cast<std::size_t>(length)));
    return next(display, drawable, gc, x, y, text, length);
}
