// The cheapest program that does boxview's job on Wayland, to measure boxview against there: one xdg-shell
// toplevel "Form1" (client 426x293, the compositor's frame, closed by the compositor), an EGL window surface
// of the configuration boxview picks (8/8/8, no alpha, depth 16, no stencil), the same render state and
// view, and the same GL calls per frame on a 10 ms timer that sleeps in ppoll() on the display's fd, with
// swap interval 0. The viewport covers the client area, as boxview's does under the compositor's frame.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <poll.h>
#include <time.h>
#include <wayland-client.h>
#include <wayland-egl.h>

#include <cstdio>
#include <cstring>

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// In nanoseconds, to match nowNs().
constexpr long kPeriodNs = 10 * 1000 * 1000;

// Monotonic, so only differences between readings mean anything, and a change of the system time
// does not disturb the timer.
long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Shared by the listeners and main(), so the listeners are registered with null user data. The
// pending size is what the compositor last proposed; width and height are what is drawn, and
// change only in surfaceConfigure().
struct State {
    wl_compositor *compositor = nullptr;
    xdg_wm_base *wmBase = nullptr;
    zxdg_decoration_manager_v1 *decorations = nullptr;
    int width = 426, height = 293;
    int pendingWidth = 0, pendingHeight = 0;
    bool configured = false, resized = false, running = true;
} state;

// Runs once per interface the compositor announces, during main()'s first round trip. Unknown
// interfaces are ignored, and the decoration manager may stay null.
void global(void *, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        state.compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        state.wmBase = static_cast<xdg_wm_base *>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
        state.decorations = static_cast<zxdg_decoration_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_decoration_manager_v1_interface, 1));
}
void globalRemove(void *, wl_registry *, uint32_t) {}
const wl_registry_listener registryListener = {global, globalRemove};

// A client that leaves pings unanswered may be treated as hung.
void ping(void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener wmBaseListener = {ping};

// Only notes the proposal; it takes effect with the xdg_surface configure event that closes the
// sequence.
void toplevelConfigure(void *, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
    state.pendingWidth = width;
    state.pendingHeight = height;
}
void toplevelClose(void *, xdg_toplevel *) { state.running = false; }
// The two null entries are for events of later protocol versions, which an object descended from
// the version 1 xdg_wm_base does not receive.
const xdg_toplevel_listener toplevelListener = {toplevelConfigure, toplevelClose, nullptr, nullptr};

// A proposal of 0x0 leaves the choice to the program, so 426x293 stays; 800x600 replaces it and
// sets resized. A repeated size changes nothing.
void surfaceConfigure(void *, xdg_surface *surface, uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    if (state.pendingWidth > 0 && state.pendingHeight > 0 &&
        (state.pendingWidth != state.width || state.pendingHeight != state.height)) {
        state.width = state.pendingWidth;
        state.height = state.pendingHeight;
        // Only a flag, because the first configure arrives before the EGL window and the context
        // exist; the main loop does the resizing.
        state.resized = true;
    }
    state.configured = true;
}
const xdg_surface_listener surfaceListener = {surfaceConfigure};

// Needs a current context. The projection spans 10 by 10 units whatever the window's shape, so the
// picture stretches with it.
void fitView() {
    glViewport(0, 0, state.width, state.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, 2, 12);
    // Part of the projection matrix, which leaves the modelview matrix identity for the light
    // position set in main().
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
}

void drawFrame(EGLDisplay display, EGLSurface surface) {
    const float x = 2.5f, y = 0.6f, z = 1.75f;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.6f, 0.7f, 0.9f);
    glPushMatrix();
    glRotatef(10, 0, 0, 1);
    glRotatef(25, 0, 1, 0);
    // Nearest the vertices, so this rotation acts first, then the one about y, then the one about
    // z.
    glRotatef(20, 1, 0, 0);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUAD_STRIP);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, -y, z);
    glVertex3f(-x, y, -z);
    glVertex3f(-x, y, z);
    glVertex3f(x, y, -z);
    glVertex3f(x, y, z);
    glVertex3f(x, -y, -z);
    glVertex3f(x, -y, z);
    // The first pair again, which closes the ring of four sides.
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, -y, z);
    glEnd();
    glBegin(GL_QUADS);
    glVertex3f(-x, -y, z);
    glVertex3f(-x, y, z);
    glVertex3f(x, y, z);
    glVertex3f(x, -y, z);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, y, -z);
    glVertex3f(x, y, -z);
    glVertex3f(x, -y, -z);
    glEnd();
    glPopMatrix();
    // Also commits the wl_surface, and with it pending state such as the opaque region.
    eglSwapBuffers(display, surface);
}

// The window configuration of 8 bits a channel, no alpha, depth 16 and no stencil (eglChooseConfig would
// put deeper colour first).
EGLConfig chooseConfig(EGLDisplay display) {
    EGLint count = 0;
    EGLConfig configs[256];
    // At most 256 configurations are stored and count is the number stored, so the loop stays
    // inside the array.
    eglGetConfigs(display, configs, 256, &count);
    for (EGLint i = 0; i < count; ++i) {
        const auto get = [&](EGLint name) {
            EGLint value = 0;
            eglGetConfigAttrib(display, configs[i], name, &value);
            return value;
        };
        // The first two attributes are bit masks and need only contain the bit; the sizes must
        // match exactly. The first match wins, and null tells main() there is none.
        if ((get(EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) && (get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) &&
            get(EGL_RED_SIZE) == 8 && get(EGL_GREEN_SIZE) == 8 && get(EGL_BLUE_SIZE) == 8 && get(EGL_ALPHA_SIZE) == 0 &&
            get(EGL_DEPTH_SIZE) == 16 && get(EGL_STENCIL_SIZE) == 0)
            return configs[i];
    }
    return nullptr;
}

// Runs handlers for events already read; it neither reads the socket nor waits.
bool dispatchPending(wl_display *d) { return wl_display_dispatch_pending(d) >= 0; }

}  // namespace

int main() {
    wl_display *d = wl_display_connect(nullptr);
    if (!d) {
        std::fprintf(stderr, "baseline: no compositor\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(d);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // When this returns, the announcements have been handled, so the pointers in state can be
    // checked.
    wl_display_roundtrip(d);
    if (!state.compositor || !state.wmBase) {
        std::fprintf(stderr, "baseline: no wl_compositor or xdg_wm_base\n");
        return 1;
    }
    xdg_wm_base_add_listener(state.wmBase, &wmBaseListener, nullptr);
    wl_surface *surface = wl_compositor_create_surface(state.compositor);
    xdg_surface *xdgSurface = xdg_wm_base_get_xdg_surface(state.wmBase, surface);
    xdg_surface_add_listener(xdgSurface, &surfaceListener, nullptr);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &toplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "Form1");
    if (state.decorations) {
        zxdg_toplevel_decoration_v1 *decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(state.decorations, toplevel);
        zxdg_toplevel_decoration_v1_set_mode(decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    long long deadline = nowNs() + kPeriodNs;  // the timer starts with the window, before the context
    // A commit without a buffer asks for the first configure event. xdg-shell forbids attaching a
    // buffer before that event is acknowledged, so the loop below waits for it before any drawing.
    wl_surface_commit(surface);
    while (!state.configured && wl_display_dispatch(d) >= 0) {
    }

    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, d, nullptr);
    EGLConfig config = nullptr;
    // The order matters: configurations can be queried only after eglInitialize(), and
    // eglBindAPI() must precede eglCreateContext(), which otherwise makes an OpenGL ES context.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr) || !(config = chooseConfig(display)) ||
        !eglBindAPI(EGL_OPENGL_API)) {
        std::fprintf(stderr, "baseline: no EGL configuration\n");
        return 1;
    }
    // The first configure may already have changed the size, so it is taken from state.
    wl_egl_window *native = wl_egl_window_create(surface, state.width, state.height);
    EGLSurface eglSurface = eglCreatePlatformWindowSurface(display, config, native, nullptr);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (eglSurface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT ||
        !eglMakeCurrent(display, eglSurface, eglSurface, context)) {
        std::fprintf(stderr, "baseline: no EGL context\n");
        return 1;
    }
    // Applies to the current surface, so it follows eglMakeCurrent(). With the default interval of
    // 1, a swap could block while the compositor is not showing the window.
    eglSwapInterval(display, 0);
    wl_region *opaque = wl_compositor_create_region(state.compositor);
    // A square of 32768 pixels, which the compositor clips to the surface, so a resize need not
    // set it again.
    wl_region_add(opaque, 0, 0, 1 << 15, 1 << 15);
    wl_surface_set_opaque_region(surface, opaque);
    // The surface took a copy of the region.
    wl_region_destroy(opaque);
    glClearColor(0, 0, 0, 0);
    fitView();
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat lightPosition[] = {3, 3, 3, 1};
    const GLfloat spotDirection[] = {-1, -1, -3};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);

    while (state.running) {
        if (!dispatchPending(d)) return 1;
        // The dispatch just above may have run toplevelClose().
        if (!state.running) break;
        if (state.resized) {
            state.resized = false;
            // Before the next drawing, so that its buffer and the viewport have the same size.
            wl_egl_window_resize(native, state.width, state.height, 0, 0);
            fitView();
        }
        const long long now = nowNs();
        if (now >= deadline) {
            drawFrame(display, eglSurface);
            deadline += kPeriodNs;
            // If a whole period was missed, the timer restarts from now: a deadline of 50 ms met
            // at 72 moves to 82, not 60.
            if (deadline <= now) deadline = now + kPeriodNs;
            continue;
        }
        // Fails while events are waiting in the queue; the loop then dispatches them first. Once
        // it succeeds, each path must end in a read or a cancel.
        if (wl_display_prepare_read(d) != 0) continue;
        // Requests still in the buffer would otherwise wait out the sleep.
        wl_display_flush(d);
        const long long left = deadline - now;
        const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        pollfd fd{wl_display_get_fd(d), POLLIN, 0};
        if (ppoll(&fd, 1, &timeout, nullptr) > 0) {
            // Only queues the events; their handlers run at the top of the loop.
            if (wl_display_read_events(d) < 0) return 1;
        } else {
            // Reached on a timeout or a signal.
            wl_display_cancel_read(d);
        }
    }
    // Teardown runs from user to used: the context is released first, the EGL surface goes before
    // its native window, and the toplevel before the xdg_surface and the wl_surface.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, eglSurface);
    wl_egl_window_destroy(native);
    xdg_toplevel_destroy(toplevel);
    xdg_surface_destroy(xdgSurface);
    wl_surface_destroy(surface);
    wl_display_disconnect(d);
    return 0;
}
