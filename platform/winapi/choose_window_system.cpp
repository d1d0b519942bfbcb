// The one place where the desktop's window system is chosen, and the registry of the window systems it
// chooses from.
#include <cstdlib>
#include <cstring>
#include <string>

#include "report.h"
#include "window_system.h"

// Each window system's table, and its probe: nothing when the system can be used from this process's
// environment, else why not. Wayland's probe keeps the connection it made (an inherited socket can be
// connected to only once).
namespace wayland {
extern const backend::WindowSystem windowSystem;
std::string whyUnusable();
}  // namespace wayland
namespace x11 {
extern const backend::WindowSystem windowSystem;
std::string whyUnusable();
}  // namespace x11

namespace backend {

namespace {

struct RegisteredWindowSystem {
    const char *forcedBy;  // the value of BOXVIEW_PLATFORM that forces it
    const WindowSystem &system;
    std::string (*whyUnusable)();
};

// In the order they are tried.
const RegisteredWindowSystem windowSystems[] = {
    {"wayland", wayland::windowSystem, wayland::whyUnusable},
    {"x11", x11::windowSystem, x11::whyUnusable},
};

// BOXVIEW_PLATFORM=x11|wayland forces one, as other toolkits' equivalents do. Otherwise the first that can
// be used: Wayland when a compositor answers (WAYLAND_DISPLAY, or its default socket), else X11 when DISPLAY
// is set. With none, one line says why for each.
const WindowSystem &choose() {
    if (const char *forced = std::getenv("BOXVIEW_PLATFORM"); forced && *forced) {
        for (const RegisteredWindowSystem &candidate : windowSystems)
            if (std::strcmp(forced, candidate.forcedBy) == 0) return candidate.system;
        platform::fail("platform", "BOXVIEW_PLATFORM is \"%s\"; it must be \"x11\" or \"wayland\"", forced);
    }
    std::string reasons;
    for (const RegisteredWindowSystem &candidate : windowSystems) {
        const std::string why = candidate.whyUnusable();
        if (why.empty()) return candidate.system;
        reasons += (reasons.empty() ? "" : "; ") + std::string(candidate.system.name) + ": " + why;
    }
    platform::fail("platform", "%s", reasons.c_str());
}

}  // namespace

const WindowSystem &windowSystem() {
    static const WindowSystem &chosen = choose();
    return chosen;
}

}  // namespace backend
