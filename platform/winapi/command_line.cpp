// boxview takes no arguments, but answers --help and --version as every Linux program does, and names any
// other argument instead of ignoring it. This runs from .init_array, to which glibc passes argc, argv and
// envp, so main() stays the program's own, reads no arguments, and no window has been created yet.
// Linked into the executable only (not the component library), so test programs keep their own arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "report.h"

#ifndef BOXVIEW_VERSION
#error "BOXVIEW_VERSION is set by cmake/BoxviewVariant.cmake from project(VERSION)"
#endif

namespace {

void answerArguments(int argc, char **argv, char **) {
    if (argc < 2) return;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0) {
            platform::reportError("arguments", "unknown argument '%s'; boxview takes none (see boxview --help)",
                                  argv[i]);
            platform::endProgram(2);
        }
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf(
            "Usage: boxview\n"
            "Opens a window showing a lit box, drawn with OpenGL; takes no arguments.\n"
            "  --help     show this text and exit\n"
            "  --version  show the version and exit\n"
            "BOXVIEW_PLATFORM=x11 or wayland chooses the window system, BOXVIEW_GL=gl or es the OpenGL\n"
            "(see man boxview).\n");
    } else {
        std::printf("boxview %s\n", BOXVIEW_VERSION);
    }
    // Nothing of the program has started yet, so there is nothing to tear down.
    std::_Exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

}  // namespace

__attribute__((section(".init_array"), used)) void (*const boxviewAnswerArguments)(int, char **,
                                                                                   char **) = answerArguments;
