// Preloaded into the program to hold its first frame back until the file named by FIRST_FRAME_GATE exists
// (20 s at most), so that a test can look at the window as it is shown, before anything is drawn.
#include <EGL/egl.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    using Swap = EGLBoolean (*)(EGLDisplay, EGLSurface);
    static const auto real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "eglSwapBuffers"));
    static bool opened = false;
    const char *gate = std::getenv("FIRST_FRAME_GATE");
    for (int waited = 0; !opened && gate && access(gate, F_OK) != 0 && waited < 2000; ++waited) usleep(10000);
    opened = true;
    return real(display, surface);
}
