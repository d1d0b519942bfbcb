// What each system's backend provides to the component library. Internal to platform/.
#pragma once

#include "Forms.h"

namespace backend {

struct FormWindowParams {
    const char *caption;
    int clientWidth, clientHeight;   // already scaled for the screen's resolution
    TColor color;
};

// Masks every floating-point exception before any of the program's code runs.
void SetUpFloatingPoint();

// Pixels per inch of the screen the forms open on.
int ScreenPixelsPerInch();

// The text height (ascent plus descent) in pixels of the font the system gives for this name at this
// character height in pixels; 0 when it gives none.
int TextHeightOf(const char *fontName, int pixelHeight);

// Creates the form's window, hidden.
FormWindow *CreateFormWindow(TForm *form, const FormWindowParams &params);
void DestroyFormWindow(FormWindow *window);
HWND FormWindowHandle(const FormWindow *window);
void ShowFormWindow(FormWindow *window);
void OuterSize(const FormWindow *window, int &width, int &height);

// Starts a periodic timer whose ticks call timer->Tick() from the message loop.
Timer *StartTimer(TTimer *timer, unsigned milliseconds);
void StopTimer(Timer *timer);

// Runs the message loop until Application->Terminated(); ProcessPending handles what is due and returns.
void RunMessageLoop();
void ProcessPending();
// Wakes the message loop so it sees that the application terminated.
void WakeMessageLoop();

}  // namespace backend
