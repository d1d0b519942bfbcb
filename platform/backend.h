// What each system's backend provides to the component library (Forms.cpp, Application.cpp). Internal to
// platform/. On Windows platform/win32 defines these functions; elsewhere platform/winapi/window_system.cpp
// defines them over the window system of the process (on Linux platform/x11 or platform/wayland, chosen at
// start; in the browser platform/web), each a table of what differs: window_system.h and gl_system.h.
//
// What each backend implements, and what it leaves out because the program does not need it:
//   Every window system under platform/winapi (X11, Wayland, the web page)
//     - Timers live in the loop itself (winapi/timers.cpp), not in the system; like Win32's, none is
//       shorter than 10 ms, and ticks a busy loop missed coalesce into one.
//     - WakeMessageLoop does nothing: the loop asks done() again after every event and tick, and only a
//       handler it runs can change the answer (one thread, no signals).
//     - MessageBoxA has one OK button and no owner window (MB_OK only); it returns 0, with a line on
//       stderr, when the box cannot be shown.
//     - A window that cannot be created ends the program (exit code 1).
//   X11 (platform/x11)
//     - The outer size is the client area plus the window manager's _NET_FRAME_EXTENTS (the client area
//       alone without an EWMH window manager). ScreenPixelsPerInch is Xft.dpi from the X resources, else 96.
//     - X errors inside a trap are its result; outside one they are reported and the program goes on.
//       Losing the X server ends it (exit code 1).
//   Wayland (platform/wayland)
//     - The outer size is the client area plus the frame the program draws itself (libdecor) where the
//       compositor draws none. ScreenPixelsPerInch is 96 times the outputs' largest integer scale.
//     - A protocol error or the loss of the compositor ends the program with one line (exit code 1).
//   X11 and Wayland alike
//     - A form window's background is the form's Color: an RGB value, or a system colour as Windows'
//       default theme has it (winapi/colours.h; clBtnFace is 240,240,240, and any system colour not known
//       there is the button face).
//   The web page (platform/web)
//     - The form's window is the page's canvas: the outer size is the client area, ScreenPixelsPerInch is
//       96 times devicePixelRatio, and the background around it is the page's button face (shell.html).
//     - The loop's waits return to the browser (ASYNCIFY), so the page stays responsive while it waits.
//   Win32 (platform/win32)
//     - Everything, over the system's own windows, SetTimer timers and message queue: any system or RGB
//       colour is painted; WakeMessageLoop posts a message so that a GetMessage waiting in the loop
//       returns. A window class, window or timer that cannot be created ends the program (exit code 1).
//     - ScreenPixelsPerInch is the system's LOGPIXELSY; a window on a monitor of another resolution, or
//       moved to one (WM_DPICHANGED), takes clientSizeAt's size for that monitor's.
#pragma once

#include <functional>

#include "window_types.h"

namespace backend {

struct FormWindow;
struct Timer;

struct FormWindowParams {
    const char *caption;
    int clientWidth, clientHeight;  // already scaled for the screen's resolution
    TColor color;
    // The client size the form would have at another resolution (pixels per inch): for a backend that
    // learns the window's real resolution only once it is shown, or whose resolution changes while the
    // window is open (the browser's page zoom, a monitor of another resolution on Windows).
    std::function<void(int pixelsPerInch, int &width, int &height)> clientSizeAt;
};

// Masks every floating-point exception before any of the program's code runs. A matter of the processor
// and the C runtime, not of the window system.
void SetUpFloatingPoint();

// Pixels per inch of the screen the forms open on.
int ScreenPixelsPerInch();

// The text height (ascent plus descent) in pixels of the font the system gives for this name at this
// character height in pixels; 0 when it gives none.
int TextHeightOf(const char *fontName, int pixelHeight);

// Creates the form's window, hidden. A window that cannot be created ends the program (exit code 1).
FormWindow *CreateFormWindow(FormEvents *form, const FormWindowParams &params);
void DestroyFormWindow(FormWindow *window);
HWND FormWindowHandle(const FormWindow *window);
void ShowFormWindow(FormWindow *window);
void OuterSize(const FormWindow *window, int &width, int &height);

// Starts a periodic timer whose ticks call timer->Tick() from the message loop.
Timer *StartTimer(TimerEvents *timer, unsigned milliseconds);
void StopTimer(Timer *timer);

// Runs the message loop until done() holds; done is asked again after every message and tick. Returns
// false when the system ended the loop before that (a quit message the program did not post, or a queue
// that cannot be read), with the exit code it asks for.
bool RunMessageLoop(const std::function<bool()> &done, int &exitCode);
// Handles what is due now (messages and ticks) and returns.
void ProcessPending();
// Wakes a loop that may be asleep, so that it asks done() again.
void WakeMessageLoop();

}  // namespace backend
