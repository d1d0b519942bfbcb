// The cheapest program that does boxview's job, to measure boxview against: one Xlib window (client 426x293,
// "Form1", closed by WM_DELETE_WINDOW), a double-buffered RGBA context with a depth buffer on the window's
// own visual, the same render state and view, and the same GL calls per frame on a 10 ms timer that sleeps
// in ppoll(). The viewport covers the outer size (client plus the window manager's frame), as in boxview.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <cstdio>

namespace {

// Ten milliseconds in nanoseconds, the unit of nowNs(), so deadlines and clock readings add and
// compare without conversion.
constexpr long kPeriodNs = 10 * 1000 * 1000;

// The monotonic clock keeps deadlines unaffected when the system time is set. The seconds are
// widened before the multiplication so that the product is computed in 64 bits.
long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Everything the viewport depends on, in pixels: main() updates the client size from
// ConfigureNotify, readFrameExtents() the four borders, and fitView() adds them up. The initial
// client size is also the size the window is created with.
struct Frame {
    long left = 0, right = 0, top = 0, bottom = 0;
    int clientWidth = 426, clientHeight = 293;
};

void readFrameExtents(Display *d, Window w, Atom extentsAtom, Frame &frame) {
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char *data = nullptr;
    // Cleared first, so a missing or malformed property means no frame and the viewport falls back
    // to the client size.
    frame.left = frame.right = frame.top = frame.bottom = 0;
    const int status =
        XGetWindowProperty(d, w, extentsAtom, 0, 4, False, XA_CARDINAL, &type, &format, &count, &after, &data);
    // Xlib hands out format 32 data as an array of long even where long has 64 bits, hence the
    // cast below. The order is left, right, top, bottom.
    if (status == Success && data && format == 32 && count == 4) {
        const long *e = reinterpret_cast<const long *>(data);
        frame.left = e[0];
        frame.right = e[1];
        frame.top = e[2];
        frame.bottom = e[3];
    }
    if (data) XFree(data);
}

// With a 426x293 client and borders of 1, 1, 30 and 1 the viewport is 428x324. Must run again
// whenever either part of Frame changes.
void fitView(const Frame &frame) {
    glViewport(0, 0, frame.clientWidth + static_cast<int>(frame.left + frame.right),
               frame.clientHeight + static_cast<int>(frame.top + frame.bottom));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-5, 5, -5, 5, 2, 12);
    // The camera goes into the projection matrix, so the modelview matrix stays identity for the
    // light and for drawFrame(). With the eye at z = 5, the planes at 2 and 12 keep z from 3 down
    // to -7; the rotated box's nearest corner reaches about 2.73.
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    glMatrixMode(GL_MODELVIEW);
}

void drawFrame(Display *d, Window w) {
    // Half the box's edges: it measures 5 by 1.2 by 3.5 around the origin.
    const float x = 2.5f, y = 0.6f, z = 1.75f;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(0.6f, 0.7f, 0.9f);
    glPushMatrix();
    // The call nearest the vertices acts first: 20 degrees about x, then 25 about y, then 10 about
    // z. The push and pop around them keep the angles from adding up over frames.
    glRotatef(10, 0, 0, 1);
    glRotatef(25, 0, 1, 0);
    glRotatef(20, 1, 0, 0);
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Five pairs of vertices make the four sides; the last pair repeats the first to close the
    // ring. The two quads after it cap the ends at z and -z.
    glBegin(GL_QUAD_STRIP);
    glVertex3f(-x, -y, -z);
    glVertex3f(-x, -y, z);
    glVertex3f(-x, y, -z);
    glVertex3f(-x, y, z);
    glVertex3f(x, y, -z);
    glVertex3f(x, y, z);
    glVertex3f(x, -y, -z);
    glVertex3f(x, -y, z);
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
    glXSwapBuffers(d, w);
}

// The double-buffered RGBA config with a depth buffer that belongs to the window's visual.
GLXFBConfig chooseConfig(Display *d, VisualID visual) {
    // Attribute and value pairs.
    // clang-format off
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                          GLX_BUFFER_SIZE, 16, GLX_DEPTH_SIZE, 16, None};
    // clang-format on
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(d, DefaultScreen(d), wanted, &count);
    GLXFBConfig chosen = nullptr;
    for (int i = 0; i < count && !chosen; ++i) {
        int id = 0;
        glXGetFBConfigAttrib(d, configs[i], GLX_VISUAL_ID, &id);
        // The context can be made current only on a window of a compatible visual, so the first
        // config with this exact visual wins; null means none has it.
        if (static_cast<VisualID>(id) == visual) chosen = configs[i];
    }
    // Frees only the array; the chosen config handle stays valid.
    if (configs) XFree(configs);
    return chosen;
}

}  // namespace

int main() {
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "baseline: cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(d);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = WhitePixel(d, screen);
    // StructureNotifyMask brings the size changes, PropertyChangeMask the news that the window
    // manager has set the frame extents.
    attributes.event_mask = StructureNotifyMask | PropertyChangeMask;
    Frame frame;
    const Window w = XCreateWindow(d, RootWindow(d, screen), 0, 0, frame.clientWidth, frame.clientHeight, 0,
                                   CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, w, "Form1");
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom extentsAtom = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    XSetWMProtocols(d, w, &deleteWindow, 1);
    long long deadline = nowNs() + kPeriodNs;  // the timer starts with the window, before the context

    const GLXFBConfig config = chooseConfig(d, XVisualIDFromVisual(DefaultVisual(d, screen)));
    GLXContext context = config ? glXCreateNewContext(d, config, GLX_RGBA_TYPE, nullptr, True) : nullptr;
    if (!context || !glXMakeCurrent(d, w, context)) {
        std::fprintf(stderr, "baseline: no GLX context\n");
        return 1;
    }
    glClearColor(0, 0, 0, 0);
    // The extents may not be set before the window is mapped; they then count as zero until a
    // PropertyNotify brings them.
    readFrameExtents(d, w, extentsAtom, frame);
    fitView(frame);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    const GLfloat lightPosition[] = {3, 3, 3, 1};
    const GLfloat spotDirection[] = {-1, -1, -3};
    // GL transforms the position by the modelview matrix of this moment, so this must come after
    // fitView() has left that matrix selected and still identity.
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
    XMapWindow(d, w);

    for (bool running = true; running;) {
        bool resized = false;
        // Empties the queue before acting, so a burst of size changes costs one fitView().
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ConfigureNotify) {
                // ConfigureNotify also reports moves, which leave the viewport alone.
                resized |= e.xconfigure.width != frame.clientWidth || e.xconfigure.height != frame.clientHeight;
                frame.clientWidth = e.xconfigure.width;
                frame.clientHeight = e.xconfigure.height;
            } else if (e.type == PropertyNotify && e.xproperty.atom == extentsAtom) {
                readFrameExtents(d, w, extentsAtom, frame);
                resized = true;
            } else if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                       static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) {
                running = false;
            }
        }
        if (!running) break;
        if (resized) fitView(frame);
        const long long now = nowNs();
        if (now >= deadline) {
            drawFrame(d, w);
            deadline += kPeriodNs;
            // Ticks missed altogether are dropped, not caught up. With a deadline of 100 ms,
            // drawing at 103 sets the next to 110, but drawing at 125 finds 110 past and sets 135.
            if (deadline <= now) deadline = now + kPeriodNs;
            continue;
        }
        XFlush(d);
        // Events Xlib has already read into its queue no longer make the socket readable, so
        // ppoll() would sleep over them.
        if (XPending(d)) continue;
        const long long left = deadline - now;
        const timespec timeout{static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        // The result does not matter: on an event, a timeout or a signal the loop looks at the
        // queue and the clock again.
        ppoll(&fd, 1, &timeout, nullptr);
    }
    glXMakeCurrent(d, None, nullptr);
    glXDestroyContext(d, context);
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    return 0;
}
