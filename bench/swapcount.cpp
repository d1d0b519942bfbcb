// swapcount: an LD_PRELOAD library that watches a GLX or EGL program present frames, without changing what it
// does.
//
// It wraps glXSwapBuffers (counting frames and timing the first one presented while the window is viewable),
// eglSwapBuffers (the same on Wayland, where a window shows from its first buffer on, so the first frame is
// the first swap)
// and glViewport (keeping the last viewport), and keeps one line of text up to date in the file named by
// SWAPCOUNT_FILE, so that a script can read the figures at any moment and after the program has ended. The
// line names its fields (NAME=VALUE, separated by spaces; bench/swapcount.sh reads it), and publish() below
// is the one place that lists them:
//   pid, frames; viewport (x,y,width,height of the last glViewport) and viewport_calls;
//   first_frame_us, first_swap_us, last_swap_us: microseconds since SWAPCOUNT_T0 (seconds since the epoch,
//     as bash's $EPOCHREALTIME gives it, taken just before the exec), -1 until they happen. first_frame_us
//     is the first frame presented while the window is viewable; first_swap_us the first swap at all
//     (frames drawn before the window manager has shown the window count as frames but are never seen);
//   x_errors, first_error_code, first_error_request: the X protocol errors the server sent the program,
//     trapped or not (it wraps the handler the program installs with XSetErrorHandler);
//   first_frame_cpu_us: the CPU time the process (all its threads) had used by the first frame: start-up
//     cost without the waits for the X server and the window manager.
// The file is a shared mapping, so an update costs a memory copy, not a system call.
#include <EGL/egl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

constexpr size_t kRecordSize = 320;

struct Watch {
    char *record = nullptr;  // the mapped file, or null when SWAPCOUNT_FILE is not set
    long long t0Us = 0;
    unsigned long long frames = 0;
    long long firstFrameUs = -1;
    int viewport[4] = {0, 0, 0, 0};
    unsigned long long viewportCalls = 0;
    long long lastSwapUs = -1;
    long long firstSwapUs = -1;
    unsigned long long xErrors = 0;
    int firstErrorCode = 0, firstErrorRequest = 0;
    long long firstFrameCpuUs = -1;
    XErrorHandler programHandler = nullptr;
    std::map<GLXDrawable, Window> windowOf;  // GLX windows the program created, and their X windows
};

Watch watch;

long long realtimeUs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// "1700000000.123456" -> microseconds, without going through a double.
long long parseEpochUs(const char *text) {
    char *end = nullptr;
    long long us = std::strtoll(text, &end, 10) * 1000000;
    if (*end == '.' || *end == ',') {
        long long scale = 100000;
        for (const char *p = end + 1; *p >= '0' && *p <= '9' && scale > 0; ++p, scale /= 10) us += (*p - '0') * scale;
    }
    return us;
}

// Maps the record file on first use. Processes that never draw (a wrapper such as /usr/bin/time that
// loads this library too) never touch the file.
bool ensureRecord() {
    if (watch.record) return true;
    const char *path = std::getenv("SWAPCOUNT_FILE");
    if (!path || !*path) return false;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    void *mapped = MAP_FAILED;
    if (ftruncate(fd, kRecordSize) == 0) mapped = mmap(nullptr, kRecordSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return false;
    watch.record = static_cast<char *>(mapped);
    const char *t0 = std::getenv("SWAPCOUNT_T0");
    watch.t0Us = t0 && *t0 ? parseEpochUs(t0) : realtimeUs();
    return true;
}

// Rewrites the one line in place, padded with spaces to the record's fixed size.
void publish() {
    if (!ensureRecord()) return;
    char line[kRecordSize];
    int n =
        std::snprintf(line, sizeof line,
                      "pid=%d frames=%llu viewport=%d,%d,%d,%d viewport_calls=%llu first_frame_us=%lld "
                      "first_swap_us=%lld last_swap_us=%lld x_errors=%llu first_error_code=%d "
                      "first_error_request=%d first_frame_cpu_us=%lld",
                      static_cast<int>(getpid()), watch.frames, watch.viewport[0], watch.viewport[1], watch.viewport[2],
                      watch.viewport[3], watch.viewportCalls, watch.firstFrameUs, watch.firstSwapUs, watch.lastSwapUs,
                      watch.xErrors, watch.firstErrorCode, watch.firstErrorRequest, watch.firstFrameCpuUs);
    if (n < 0 || n >= static_cast<int>(kRecordSize) - 1) return;
    std::memset(line + n, ' ', kRecordSize - 1 - n);
    line[kRecordSize - 1] = '\n';
    std::memcpy(watch.record, line, kRecordSize);
}

template <typename F>
F next(const char *name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// After the swap request, a round trip: once it returns the server has handled the frame, and the answer
// says whether the window was viewable. Done only until the first such frame.
bool windowViewable(Display *display, GLXDrawable drawable) {
    using GetAttributes = Status (*)(Display *, Window, XWindowAttributes *);
    static const auto getAttributes = reinterpret_cast<GetAttributes>(dlsym(RTLD_DEFAULT, "XGetWindowAttributes"));
    if (!getAttributes) return false;
    const auto known = watch.windowOf.find(drawable);
    const Window window = known != watch.windowOf.end() ? known->second : drawable;
    XWindowAttributes attributes{};
    return getAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

int countError(Display *display, XErrorEvent *error) {
    if (watch.xErrors++ == 0) {
        watch.firstErrorCode = error->error_code;
        watch.firstErrorRequest = error->request_code;
    }
    publish();
    return watch.programHandler ? watch.programHandler(display, error) : 0;
}

// After a swap: counts it, and times the first frame once shown() says the window shows it.
template <typename Shown>
void countFrame(Shown shown) {
    ++watch.frames;
    if (watch.firstFrameUs < 0 && ensureRecord() && shown()) {
        watch.firstFrameUs = realtimeUs() - watch.t0Us;
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        watch.firstFrameCpuUs = static_cast<long long>(cpu.tv_sec) * 1000000 + cpu.tv_nsec / 1000;
    }
    watch.lastSwapUs = realtimeUs() - watch.t0Us;
    if (watch.firstSwapUs < 0) watch.firstSwapUs = watch.lastSwapUs;
    publish();
}

}  // namespace

extern "C" {

// The program's handler keeps working; errors pass through a counter first. Restoring Xlib's default
// (a null handler) ends the counting.
XErrorHandler XSetErrorHandler(XErrorHandler handler) {
    static const auto real = next<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
    XErrorHandler previous = watch.programHandler;
    watch.programHandler = handler;
    const XErrorHandler replaced = real(handler ? countError : nullptr);
    return replaced == countError ? previous : replaced;
}

void glXSwapBuffers(Display *display, GLXDrawable drawable) {
    static const auto real = next<void (*)(Display *, GLXDrawable)>("glXSwapBuffers");
    real(display, drawable);
    countFrame([&] { return windowViewable(display, drawable); });
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
    static const auto real = next<EGLBoolean (*)(EGLDisplay, EGLSurface)>("eglSwapBuffers");
    const EGLBoolean swapped = real(display, surface);
    countFrame([] { return true; });
    return swapped;
}

GLXWindow glXCreateWindow(Display *display, GLXFBConfig config, Window window, const int *attributes) {
    static const auto real = next<GLXWindow (*)(Display *, GLXFBConfig, Window, const int *)>("glXCreateWindow");
    const GLXWindow created = real(display, config, window, attributes);
    if (created) watch.windowOf[created] = window;
    return created;
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    static const auto real = next<void (*)(GLint, GLint, GLsizei, GLsizei)>("glViewport");
    real(x, y, width, height);
    watch.viewport[0] = x;
    watch.viewport[1] = y;
    watch.viewport[2] = width;
    watch.viewport[3] = height;
    ++watch.viewportCalls;
    publish();
}

}  // extern "C"
