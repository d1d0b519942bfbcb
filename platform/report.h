// The one way errors leave the platform layer: a line on stderr naming the program and the layer
// ("boxview: X11: cannot open display ..."), and, for what the program cannot go on without, exit code 1.
#pragma once

namespace platform {

// The program's name, as it appears in messages, window classes and the window manager's class hint.
extern const char programName[];

// Reports a failure of LAYER ("X11", "GLX", "Wayland", "EGL", "Win32", ...), printf-style.
void reportError(const char *layer, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Reports and ends the program with exit code 1, without running static destructors (the window system's
// state may be half gone).
[[noreturn]] void fail(const char *layer, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Ends the program with EXIT CODE as fail does: what was written is flushed, and no static destructor runs.
[[noreturn]] void endProgram(int exitCode);

}  // namespace platform
