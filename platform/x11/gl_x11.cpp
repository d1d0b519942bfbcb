// PROVISIONAL: simplest GLX mapping, to be replaced.
#include <GL/glx.h>
#include "x11.h"

struct HDC__ { HWND window; };
struct HGLRC__ { GLXContext context; };

namespace { GLXFBConfig configFor(HWND w, int format) {
    Display *d = x11::display(); int n = 0;
    GLXFBConfig *all = glXGetFBConfigs(d, DefaultScreen(d), &n);
    GLXFBConfig c = (format >= 1 && format <= n) ? all[format - 1] : nullptr;
    if (all) XFree(all); (void)w; return c; } }

HDC GetDC(HWND window) { return new HDC__{window}; }
int ReleaseDC(HWND, HDC dc) { delete dc; return 1; }
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *) {
    Display *d = x11::display(); XWindowAttributes a; XGetWindowAttributes(d, dc->window->xid, &a);
    int n = 0; GLXFBConfig *all = glXGetFBConfigs(d, DefaultScreen(d), &n); int found = 0;
    for (int i = 0; i < n && !found; ++i) { int v = 0, db = 0; glXGetFBConfigAttrib(d, all[i], GLX_VISUAL_ID, &v);
        glXGetFBConfigAttrib(d, all[i], GLX_DOUBLEBUFFER, &db);
        if (static_cast<VisualID>(v) == XVisualIDFromVisual(a.visual) && db) found = i + 1; }
    if (all) XFree(all); return found; }
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *) {
    if (dc->window->pixelFormat) return dc->window->pixelFormat == format; dc->window->pixelFormat = format; return TRUE; }
BOOL SwapBuffers(HDC dc) { glXSwapBuffers(x11::display(), dc->window->xid); return TRUE; }
HGLRC wglCreateContext(HDC dc) { Display *d = x11::display();
    GLXContext c = glXCreateNewContext(d, configFor(dc->window, dc->window->pixelFormat), GLX_RGBA_TYPE, nullptr, True);
    return c ? new HGLRC__{c} : nullptr; }
BOOL wglMakeCurrent(HDC dc, HGLRC rc) { Display *d = x11::display();
    if (!rc) return glXMakeCurrent(d, None, nullptr); return glXMakeCurrent(d, dc->window->xid, rc->context); }
BOOL wglDeleteContext(HGLRC rc) { glXDestroyContext(x11::display(), rc->context); delete rc; return TRUE; }
