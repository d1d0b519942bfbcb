/*
 * Both reporting calls hand their variadic arguments to one helper that writes the stderr line;
 * the fatal one then leaves through endProgram.
 */
#include "report.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform {

const char programName[] = "boxview";

namespace {

// Appends the newline itself, so formats come without one.
void vreport(const char *layer, const char *format, va_list arguments) {
    std::fprintf(stderr, "%s: %s: ", programName, layer);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

}  // namespace

void reportError(const char *layer, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vreport(layer, format, arguments);
    va_end(arguments);
}

void fail(const char *layer, const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vreport(layer, format, arguments);
    va_end(arguments);
    endProgram(1);
}

void endProgram(int exitCode) {
    // _Exit need not flush stdio buffers, so every open output stream is flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

}  // namespace platform
