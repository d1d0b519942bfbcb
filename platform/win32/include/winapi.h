// On Windows the window code calls the system's own Win32, GDI and WGL functions.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Forms.h declares the font charset as a constant of its own, with wingdi.h's value.
#undef DEFAULT_CHARSET
