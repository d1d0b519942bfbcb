// Shared by the Wayland backend's files: the connection and its globals, input routing, reading events and
// the window record behind HWND.
#pragma once

#include "libraries_wayland.h"

#include <functional>
#include <memory>
#include <string>

#include "colours.h"
#include "form_window.h"
#include "gl_system.h"
#include "handles.h"
#include "message_box.h"
#include "message_loop.h"

struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct wl_egl_window;
struct libdecor;

namespace wayland {

// A form's window as the Win32-style calls see it: its surface, and the EGL surface SetPixelFormat made.
struct WindowRecord : HWND__ {
    wl_surface *surface = nullptr;
    int width = 0, height = 0;  // the client area in pixels
    int scale = 1;              // buffer pixels per surface unit
    wl_egl_window *eglWindow = nullptr;
    EGLSurface eglSurface = EGL_NO_SURFACE;
};

struct Globals {
    wl_display *display = nullptr;
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    xdg_wm_base *wmBase = nullptr;
    zxdg_decoration_manager_v1 *decorations = nullptr;  // null: the compositor draws no frames
    wl_seat *seat = nullptr;
    int scale = 1;  // the largest integer scale of the outputs: a window's first guess
};

// The integer scale an output announced last; 0 for one that is not (or no longer) announced.
int outputScale(wl_output *output);

// Hears of every change of the outputs while the program runs: a scale announced (an output's done
// event) or an output gone (removed, still valid for comparison while the watchers hear of it).
class OutputWatcher {
public:
    virtual void outputsChanged(wl_output *removed) = 0;

protected:
    ~OutputWatcher() = default;
};
void addOutputWatcher(OutputWatcher *watcher);
void removeOutputWatcher(OutputWatcher *watcher);

// The one connection of the process, opened on first use with its globals bound. Without a compositor,
// or without the interfaces a window needs, it reports and exits with code 1.
Globals &globals();

// The libdecor context for self-drawn frames, created on first use.
libdecor *decorContext();

// Ends the program with one line when the connection failed: a protocol error (interface and code) or the
// compositor gone.
[[noreturn]] void connectionFailed();

// Connects to a compositor if one can be reached: the socket inherited through WAYLAND_SOCKET, else
// WAYLAND_DISPLAY or the default socket. Returns whether it did; the connection is kept for globals().
bool connectIfReachable();
// Why no compositor could be connected to, for the line that says so.
std::string whyUnreachable();

// Receives the keyboard and pointer input meant for one surface (seat_wayland.cpp).
class InputSink {
public:
    virtual void keyPressed(xkb_keysym_t) {}
    virtual void keyReleased(xkb_keysym_t) {}
    virtual void pointerButton(bool /*pressed*/, double /*x*/, double /*y*/) {}

protected:
    ~InputSink() = default;
};

void addInputSink(wl_surface *surface, InputSink *sink);
void removeInputSink(wl_surface *surface);
// Binds the seat the registry announced, whose keyboard and pointer may come and go while the program runs.
void bindSeat(wl_seat *seat);

// Reads and dispatches what the compositor has sent, waiting for it until the deadline at most
// (Clock::time_point::max(): no limit). Returns the number of events dispatched (events_wayland.cpp).
int pumpEvents(loop::Clock::time_point deadline);

// Flushes requests; a failed flush ends the program.
void flush();

// The loop's reading of events (window_system.h, EventQueue).
bool dispatchReady(const std::function<bool()> &done);
bool eventsQueued();
void waitUntil(loop::Clock::time_point when);

// A colour as a shared-memory buffer of the given size in buffer pixels; the buffer is freed once the
// compositor has released it.
void attachBackground(wl_surface *surface, int width, int height, colours::Rgb colour);

// Makes a whole surface opaque, so that what is drawn with alpha 0 does not let the desktop show through.
void setOpaque(wl_surface *surface, int width, int height);

// Resizes the window's EGL surface, if it has one, to the client area's new size in pixels.
void resizeGLSurface(WindowRecord &window);
// Destroys the window's EGL surface, if it has one, before its wl_surface goes.
void destroyGLSurface(WindowRecord &window);

// What the window-system table lists (window_system_wayland.cpp).
backend::FormWindow *createFormWindow(backend::FormEvents *form, const backend::FormWindowParams &params);
int screenPixelsPerInch();
std::unique_ptr<msgbox::BoxWindow> openMessageBox(msgbox::Model &model);
extern const backend::GLSystem egl, eglES;

}  // namespace wayland
