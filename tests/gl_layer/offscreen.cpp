/*
 * Lets a form run and draw with no window on any screen. A form's window is only a record of its
 * size: its address serves as the HWND, and the HDC inside it is what GetDC hands out. All windows
 * and contexts share one EGL pbuffer, made at the first call of theSurface() and kept until the
 * process ends. resizeWindow updates the record and then tells the form; readPixels reads from
 * whichever context is current, so wglMakeCurrent must come before it. A failed step in making the
 * surface or a context ends the process with status 1.
 */
#include "offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstdlib>

#include "Forms.h"
#include "backend.h"
#include "winapi.h"
#ifdef OFFSCREEN_FIXEDGL
#include "fixedgl.h"
#endif

// What a WebGL canvas draws on by default: RGBA of 8 bits a channel with a 24-bit depth buffer.
// The pbuffer has that one configuration; ChoosePixelFormat gives it whatever is asked.
struct HDC__ {};
// Allocated by wglCreateContext and freed by wglDeleteContext. The layer's context, where built
// in, lives and dies with the EGL context it draws through.
struct HGLRC__ {
    EGLContext context = EGL_NO_CONTEXT;
#ifdef OFFSCREEN_FIXEDGL
    fixedgl::Context *layer = nullptr;
#endif
};

namespace backend {
// The HDC is part of the record, so a pointer from GetDC is valid only until DestroyFormWindow.
struct FormWindow {
    FormEvents *form;
    int width, height;
    HDC__ dc;
};
struct Timer {};
}  // namespace backend

namespace {

// eglGetError gives the result of the latest EGL call on this thread, so no other EGL call may
// come between the failure and this one.
[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "offscreen: %s failed (EGL error 0x%04X)\n", what, static_cast<unsigned>(eglGetError()));
    std::exit(1);
}

struct Surface {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface pbuffer = EGL_NO_SURFACE;
};

#ifdef OFFSCREEN_FIXEDGL
constexpr EGLenum renderingApi = EGL_OPENGL_ES_API;
constexpr EGLint renderableType = EGL_OPENGL_ES2_BIT;
#else
constexpr EGLenum renderingApi = EGL_OPENGL_API;
constexpr EGLint renderableType = EGL_OPENGL_BIT;
#endif

const Surface &theSurface() {
    static Surface s = [] {
        Surface made;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) fail("eglGetProcAddress(eglGetPlatformDisplayEXT)");
        // Mesa's surfaceless platform connects to no display server, so neither X nor Wayland has
        // to be running.
        made.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (made.display == EGL_NO_DISPLAY || !eglInitialize(made.display, nullptr, nullptr)) fail("eglInitialize");
        // Attribute and value pairs.
        // clang-format off
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderableType,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_DEPTH_SIZE, 24, EGL_NONE};
        // clang-format on
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(made.display, attributes, configs, 64, &count)) fail("eglChooseConfig");
        // eglChooseConfig treats the sizes as minimums and may return configurations with more,
        // such as a stencil buffer. The loop stops at the first with exactly 8 red bits, 24 depth
        // bits and no stencil.
        for (EGLint i = 0; i < count && !made.config; ++i) {
            EGLint red = 0, depth = 0, stencil = 0;
            eglGetConfigAttrib(made.display, configs[i], EGL_RED_SIZE, &red);
            eglGetConfigAttrib(made.display, configs[i], EGL_DEPTH_SIZE, &depth);
            eglGetConfigAttrib(made.display, configs[i], EGL_STENCIL_SIZE, &stencil);
            if (red == 8 && depth == 24 && stencil == 0) made.config = configs[i];
        }
        if (!made.config) fail("finding an RGBA8 depth-24 pbuffer configuration");
        // A pbuffer cannot change size later, so it is made large enough for the largest window
        // from the start.
        const EGLint size[] = {EGL_WIDTH, offscreen::largestWidth, EGL_HEIGHT, offscreen::largestHeight, EGL_NONE};
        made.pbuffer = eglCreatePbufferSurface(made.display, made.config, size);
        if (made.pbuffer == EGL_NO_SURFACE) fail("eglCreatePbufferSurface");
        return made;
    }();
    return s;
}

}  // namespace

namespace backend {

// Linux masks every floating-point exception already.
void SetUpFloatingPoint() {}
int ScreenPixelsPerInch() { return 96; }
int TextHeightOf(const char *, int) { return 0; }

FormWindow *CreateFormWindow(FormEvents *form, const FormWindowParams &params) {
    return new FormWindow{form, params.clientWidth, params.clientHeight, {}};
}
void DestroyFormWindow(FormWindow *window) { delete window; }
HWND FormWindowHandle(const FormWindow *window) { return reinterpret_cast<HWND>(const_cast<FormWindow *>(window)); }
void ShowFormWindow(FormWindow *) {}
void OuterSize(const FormWindow *window, int &width, int &height) {
    width = window->width;
    height = window->height;
}

// Ticks come only when the caller calls the timer's Tick().
Timer *StartTimer(TimerEvents *, unsigned) { return new Timer; }
void StopTimer(Timer *timer) { delete timer; }
// Returns at once without calling the function it is given, so the caller has to drive resizes and
// ticks itself.
bool RunMessageLoop(const std::function<bool()> &, int &) { return true; }
void ProcessPending() {}
void WakeMessageLoop() {}

}  // namespace backend

namespace offscreen {

void resizeWindow(TForm *form, int width, int height) {
    if (width > largestWidth || height > largestHeight) {
        std::fprintf(stderr, "offscreen: %dx%d is larger than the pbuffer\n", width, height);
        std::exit(1);
    }
    auto *window = reinterpret_cast<backend::FormWindow *>(form->Handle());
    // The record changes before the form is told, so OuterSize already gives the new size to
    // whatever WindowSizeChanged runs.
    window->width = width;
    window->height = height;
    form->WindowSizeChanged(width, height);
}

// glReadPixels is the same call in ES 2.0 and in desktop OpenGL.
std::vector<std::uint8_t> readPixels(int width, int height) {
    using ReadPixelsFunction = void (*)(int, int, int, int, unsigned, unsigned, void *);
    constexpr unsigned rgbaFormat = 0x1908, unsignedByteType = 0x1401;
    const auto loadedReadPixels = reinterpret_cast<ReadPixelsFunction>(eglGetProcAddress("glReadPixels"));
    // Four bytes a pixel keep every row a multiple of 4, so OpenGL's default pack alignment adds
    // no padding: 426 x 293 takes 499272 bytes.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    loadedReadPixels(0, 0, width, height, rgbaFormat, unsignedByteType, pixels.data());
    return pixels;
}

}  // namespace offscreen

HDC GetDC(HWND window) { return &reinterpret_cast<backend::FormWindow *>(window)->dc; }
int ReleaseDC(HWND, HDC) { return 1; }
int ChoosePixelFormat(HDC, const PIXELFORMATDESCRIPTOR *) { return 1; }
BOOL SetPixelFormat(HDC, int format, const PIXELFORMATDESCRIPTOR *) { return format == 1; }
// EGL defines this as having no effect on a pbuffer, so the frame can still be read after the
// program has swapped.
BOOL SwapBuffers(HDC) { return eglSwapBuffers(theSurface().display, theSurface().pbuffer); }

HGLRC wglCreateContext(HDC) {
    const Surface &s = theSurface();
    // eglCreateContext makes a context for the API bound on this thread, so this must come first.
    if (!eglBindAPI(renderingApi)) fail("eglBindAPI");
#ifdef OFFSCREEN_FIXEDGL
    // Without this attribute EGL would make an ES 1 context.
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
#else
    const EGLint attributes[] = {EGL_NONE};
#endif
    auto *record = new HGLRC__;
    record->context = eglCreateContext(s.display, s.config, EGL_NO_CONTEXT, attributes);
    if (record->context == EGL_NO_CONTEXT) fail("eglCreateContext");
#ifdef OFFSCREEN_FIXEDGL
    record->layer = fixedgl::createContext(eglGetProcAddress);
#endif
    return record;
}

BOOL wglMakeCurrent(HDC, HGLRC context) {
    const Surface &s = theSurface();
    // Releasing a context means passing no surfaces as well; EGL rejects a surface without a
    // context.
    const bool made = context ? eglMakeCurrent(s.display, s.pbuffer, s.pbuffer, context->context)
                              : eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
#ifdef OFFSCREEN_FIXEDGL
    // The layer follows only when EGL has switched, so the two agree on which context is current.
    if (made) fixedgl::makeCurrent(context ? context->layer : nullptr);
#endif
    return made;
}

BOOL wglDeleteContext(HGLRC context) {
#ifdef OFFSCREEN_FIXEDGL
    // The layer's part goes first, while the EGL context still exists. The record is freed even if
    // EGL reports a failure, so the handle is unusable afterwards.
    fixedgl::deleteContext(context->layer);
#endif
    const BOOL deleted = eglDestroyContext(theSurface().display, context->context);
    delete context;
    return deleted;
}

// Answers OK at once, so a run without a user never waits.
int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "offscreen: message box \"%s\": %s\n", caption, text);
    return IDOK;
}
