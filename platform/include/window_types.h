// What the component library (Forms.h) and every system's backend (backend.h) both name: a window's handle,
// colours, a font's character set, and what a form's window and a timer tell the library. The lowest of
// the library's headers: it includes nothing of the library, so a backend reaches the form and the timer
// only through these.
#pragma once

// A window's handle, as the system names it (the Win32-style calls in winapi.h take it).
struct HWND__;
using HWND = HWND__ *;

using TColor = unsigned;
constexpr TColor clBtnFace = 0xFF00000F;  // system colours, as the original library numbers them
constexpr TColor clWindowText = 0xFF000008;

// A font's character set, with wingdi.h's values (platform/win32's winapi.h drops the system's macro).
using TFontCharset = unsigned char;
constexpr TFontCharset DEFAULT_CHARSET = 1;

namespace backend {

// What a form's window tells its form (TForm).
struct FormEvents {
    virtual void WindowSizeChanged(int width, int height) = 0;  // the outer size is now this, perhaps as it was
    virtual void CloseRequested() = 0;                          // the user asked the window to close
    virtual void WindowDestroyed() = 0;                         // another client destroyed it: gone for good

protected:
    ~FormEvents() = default;
};

// What a timer's ticks tell its owner (TTimer), once per tick, late ones coalesced.
struct TimerEvents {
    virtual void Tick() = 0;

protected:
    ~TimerEvents() = default;
};

}  // namespace backend
