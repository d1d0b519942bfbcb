// What each system's backend provides to the component library (Forms.cpp, Application.cpp). Internal to
// platform/. On Windows platform/win32 defines these functions; on Linux platform/linux/window_system.cpp
// defines them by forwarding to the window system chosen at start (platform/x11, ...).
#pragma once

#include <functional>

#include "Forms.h"

namespace backend {

struct FormWindowParams {
    const char *caption;
    int clientWidth, clientHeight;   // already scaled for the screen's resolution
    TColor color;
};

// Masks every floating-point exception before any of the program's code runs. A matter of the processor
// and the C runtime, not of the window system.
void SetUpFloatingPoint();

// Pixels per inch of the screen the forms open on.
int ScreenPixelsPerInch();

// Creates the form's window, hidden. A window that cannot be created ends the program (exit code 1).
FormWindow *CreateFormWindow(TForm *form, const FormWindowParams &params);
void DestroyFormWindow(FormWindow *window);
HWND FormWindowHandle(const FormWindow *window);
void ShowFormWindow(FormWindow *window);
void OuterSize(const FormWindow *window, int &width, int &height);

// Starts a periodic timer whose ticks call timer->Tick() from the message loop.
Timer *StartTimer(TTimer *timer, unsigned milliseconds);
void StopTimer(Timer *timer);

// Runs the message loop until done() holds; done is asked again after every message and tick.
void RunMessageLoop(const std::function<bool()> &done);
// Handles what is due now (messages and ticks) and returns.
void ProcessPending();
// Wakes a loop that may be asleep, so that it asks done() again.
void WakeMessageLoop();

}  // namespace backend
