// What a person sees on the screen, through an X connection of its own: windows by title, their
// properties, places and pixels.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

class Onlooker {
public:
    Onlooker();
    ~Onlooker();
    Onlooker(const Onlooker &) = delete;
    Onlooker &operator=(const Onlooker &) = delete;

    Display *display() const { return d_; }
    int width() const;
    int height() const;

    // Every window with this title (WM_NAME), top-level or not.
    std::vector<Window> windowsTitled(const std::string &title) const;
    // How many windows titled "Error" there are once the server has handled all the program asked of it.
    int errorDialogsOnScreen() const;
    std::vector<Window> children(Window window) const;
    bool windowManagerRunning() const;

    // A 32-bit property (atoms, windows, cardinals); empty when unset.
    std::vector<long> property(Window window, const char *name) const;
    bool hasProperty(Window window, const char *name) const;
    Atom atom(const char *name) const;
    XSizeHints sizeHints(Window window) const;

    // The window's inside in root coordinates, and the same grown by the frame the window manager drew.
    XRectangle placeOf(Window window) const;
    XRectangle frameOf(Window window) const;
    bool viewable(Window window) const;

    // The window's pixels as RGB, row by row; empty when they cannot be read.
    struct Pixels {
        int width = 0, height = 0;
        std::vector<unsigned> rgb;  // 0xRRGGBB
        unsigned at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    };
    Pixels pixelsOf(Window window) const;

private:
    Display *d_ = nullptr;
};
