#include "diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

namespace fixedgl {

void Report(const char *format, ...) {
    std::fprintf(stderr, "boxview: OpenGL: ");
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void ReportUnsupported(const char *call, std::initializer_list<unsigned> values) {
    std::string text = std::string(call) + "(";
    for (unsigned value : values) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", value);
        text += (text.back() == '(' ? "" : ", ") + std::string(number);
    }
    text += ")";
    static std::set<std::string> reported;
    if (reported.insert(text).second) Report("%s is not supported by this OpenGL; the call does nothing", text.c_str());
}

}  // namespace fixedgl
