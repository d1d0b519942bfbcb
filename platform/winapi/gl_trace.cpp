#include "gl_trace.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gl/fixedgl.h"
#include "report.h"

namespace gltrace {
namespace {

// The file, opened on first use; null when none is named or it cannot be written, which is said once.
std::FILE *file() {
    static std::FILE *opened = []() -> std::FILE * {
        const char *path = std::getenv("BOXVIEW_GL_TRACE");
        if (!path || !*path) return nullptr;
        std::FILE *f = std::fopen(path, "w");
        if (!f) platform::reportError("OpenGL", "cannot write the call stream to %s", path);
        return f;
    }();
    return opened;
}

void write(const char *call) {
    std::fputs(call, file());
    std::fputc('\n', file());
    std::fflush(file());
}

}  // namespace

bool tracing() { return file() != nullptr; }

void startLayerTrace() {
    if (file()) fixedgl::setTraceSink(write);
}

void line(const std::string &call) {
    if (file()) write(call.c_str());
}

std::string handle(const void *context) {
    static std::vector<const void *> seen;
    if (!context) return "0";
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (seen[i] == context) return std::to_string(i + 1);
    seen.push_back(context);
    return std::to_string(seen.size());
}

}  // namespace gltrace
