// Shared by the Win32 backend's files: the program's window classes, and the way their failures end it.
#pragma once

#include <cstdio>
#include <string>

#include "report.h"
#include "winapi.h"

namespace win32 {

// Ends the program with one line saying what could not be done (printf-style) and the system's error code.
// The line goes to stderr only: a message box is a window too, and cannot be counted on when windows cannot
// be made. (Under Wine stderr is the terminal's; a program started from Explorer has none.)
template <class... Arguments>
[[noreturn]] void failWithLastError(const char *format, Arguments... arguments) {
    const unsigned long error = GetLastError();
    char what[256];
    std::snprintf(what, sizeof what, format, arguments...);
    platform::fail("Win32", "%s (error %lu)", what, error);
}

// Registers one of the program's window classes, named by the program's name and what the class is for
// ("boxviewForm"), and returns the name. A class that cannot be registered ends the program.
inline std::string registeredClass(const char *kind, WNDCLASSEXA windowClass) {
    const std::string name = std::string(platform::programName) + kind;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = name.c_str();
    if (!RegisterClassExA(&windowClass)) failWithLastError("cannot register the window class \"%s\"", name.c_str());
    return name;
}

}  // namespace win32
