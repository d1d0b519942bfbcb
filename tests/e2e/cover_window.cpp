// Covers part of the screen with a plain window, as another program's window would, until it is killed.
//   cover_window X Y WIDTH HEIGHT: prints "covered" once the window is on the screen.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: cover_window X Y WIDTH HEIGHT\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) return 1;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // on top, where asked, without a frame
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    attributes.event_mask = ExposureMask;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), std::atoi(argv[1]), std::atoi(argv[2]),
                                   static_cast<unsigned>(std::atoi(argv[3])), static_cast<unsigned>(std::atoi(argv[4])),
                                   0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(d, w);
    XEvent event;
    do XNextEvent(d, &event);
    while (event.type != Expose);
    XSync(d, False);
    std::printf("covered\n");
    std::fflush(stdout);
    for (;;) XNextEvent(d, &event);  // until killed; the server then removes the window
}
