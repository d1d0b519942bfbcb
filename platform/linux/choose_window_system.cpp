// The one place where the desktop's window system is chosen.
#include <cstdlib>
#include <cstring>

#include "report.h"
#include "window_system.h"

namespace backend {

namespace {

// BOXVIEW_PLATFORM=x11|wayland forces one, as other toolkits' equivalents do. Otherwise Wayland when a
// compositor answers (WAYLAND_DISPLAY, or its default socket), else X11 when DISPLAY is set.
const WindowSystem &choose() {
    if (const char *forced = std::getenv("BOXVIEW_PLATFORM"); forced && *forced) {
        if (std::strcmp(forced, "wayland") == 0) return wayland::windowSystem;
        if (std::strcmp(forced, "x11") == 0) return x11::windowSystem;
        platform::fail("platform", "BOXVIEW_PLATFORM is \"%s\"; it must be \"x11\" or \"wayland\"", forced);
    }
    if (wayland::windowSystem.answers()) return wayland::windowSystem;
    if (x11::windowSystem.answers()) return x11::windowSystem;
    platform::fail("platform", "Wayland: %s; X11: DISPLAY is not set", wayland::unreachable().c_str());
}

}  // namespace

const WindowSystem &windowSystem() {
    static const WindowSystem &chosen = choose();
    return chosen;
}

}  // namespace backend
