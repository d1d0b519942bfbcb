// Preloaded into the program to make the compositor raise a real protocol error on the program's own
// connection: after the fifth frame it binds a global name that does not exist, which every compositor
// answers with an error on wl_registry. Nothing else of the program's traffic is touched.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <wayland-client.h>

namespace {
wl_display *lastDisplay = nullptr;
int frames = 0;
}  // namespace

extern "C" wl_display *wl_display_connect(const char *name) {
    using Connect = wl_display *(*)(const char *);
    static const auto real = reinterpret_cast<Connect>(dlsym(RTLD_NEXT, "wl_display_connect"));
    lastDisplay = real(name);
    return lastDisplay;
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    if (++frames == 5 && lastDisplay) {
        wl_registry *registry = wl_display_get_registry(lastDisplay);
        wl_registry_bind(registry, 0x7fffffff, &wl_compositor_interface, 1);
        wl_display_flush(lastDisplay);
    }
    return real(display, surface);
}
