// What the component library (Forms.h) and every system's backend (backend.h) both name: a window's handle
// and a colour. The lowest of the library's headers: it includes nothing of the library.
#pragma once

// A window's handle, as the system names it (the Win32-style calls in winapi.h take it).
struct HWND__;
using HWND = HWND__ *;

using TColor = unsigned;
