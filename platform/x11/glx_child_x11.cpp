/*
 * Makes, resizes and destroys the child X window that OpenGL draws to. The child and its colormap
 * enter the WindowRecord only once the server has accepted both, and a zero child there means
 * there is nothing to resize or destroy.
 */
#include "glx_child_x11.h"

namespace x11 {
namespace {

// The client area's background, in a colormap of the child's own visual.
unsigned long backgroundPixel(Display *d, Colormap colormap, colours::Rgb background) {
    unsigned long pixel = 0;
    return allocateColour(d, colormap, background, pixel) ? pixel : 0;
}

}  // namespace

// The child takes no input, so events keep going to the window itself.
bool createGLChild(Display *d, WindowRecord *window, GLXFBConfig config, int width, int height) {
    XVisualInfo *visual = glXGetVisualFromFBConfig(d, config);
    if (!visual) return false;
    beginErrorTrap();
    const Colormap colormap = XCreateColormap(d, window->xid, visual->visual, AllocNone);
    XSetWindowAttributes attributes{};
    // A child whose visual or depth differs from its parent's cannot inherit colormap and border;
    // without these two values X answers BadMatch.
    attributes.colormap = colormap;
    attributes.border_pixel = 0;
    attributes.background_pixel = backgroundPixel(d, colormap, window->background);
    const Window child = XCreateWindow(d, window->xid, 0, 0, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, visual->depth, InputOutput, visual->visual,
                                       CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    XMapWindow(d, child);
    XFree(visual);
    // Xlib picks window ids itself, so child is nonzero even when the server refused it, and only
    // the trap tells. The second trap absorbs errors about whichever of the two was never made.
    if (endErrorTrap() != Success) {
        beginErrorTrap();
        XDestroyWindow(d, child);
        XFreeColormap(d, colormap);
        endErrorTrap();
        return false;
    }
    window->child = child;
    window->childColormap = colormap;
    return true;
}

void destroyGLChild(WindowRecord *window) {
    if (!window->child) return;
    // X destroys children with their parent, so the child may already be gone.
    beginErrorTrap();
    XDestroyWindow(display(), window->child);
    XFreeColormap(display(), window->childColormap);
    endErrorTrap();
    window->child = window->childColormap = 0;
}

void resizeGLChild(const WindowRecord &window, int width, int height) {
    if (window.child)
        XResizeWindow(display(), window.child, static_cast<unsigned>(width), static_cast<unsigned>(height));
}

}  // namespace x11
