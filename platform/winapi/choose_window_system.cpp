// The one place where the desktop's window system and the OpenGL it draws with are chosen, and the registry
// of the window systems it chooses from.
#include <cstdlib>
#include <cstring>
#include <string>

#include "gl_calls.h"
#include "gl_system.h"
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

std::string whyUnusable(const GLSystem &gl) { return gl.whyUnusable ? gl.whyUnusable() : std::string(); }

// With neither desktop OpenGL nor OpenGL ES: no pixel formats, said once with both reasons.
std::string noOpenGL;

const platform::FormatSet &noFormats(HWND, bool) {
    static const platform::CandidateList none;
    static bool reported = false;
    if (!reported) platform::reportError("OpenGL", "no pixel formats: %s", noOpenGL.c_str());
    reported = true;
    return none;
}
bool refuse(std::string &why) {
    why = noOpenGL;
    return false;
}
const GLSystem neither = {
    "OpenGL",
    noFormats,
    [](HWND, int, std::string &why) { return refuse(why); },
    [](HWND, int, std::string &why) -> void * {
        refuse(why);
        return nullptr;
    },
    [](void *) {},
    [](HWND, void *, std::string &why) { return refuse(why); },
    [](HWND, std::string &why) { return refuse(why); },
};

// The OpenGL the window system draws with, chosen once with it. Desktop OpenGL where its libraries
// (libOpenGL, libGLU) load and the system's binding has a driver for it; else OpenGL ES 2 through our
// OpenGL 1.1 layer, where the system offers it. With neither, desktop OpenGL when its libraries are there
// (its binding says why it has no pixel formats, as it would anyway), else no OpenGL at all. BOXVIEW_GL=gl
// or es forces one: then one line says which the program draws with, or, when it cannot, why (exit code 1).
const GLSystem *chooseGL(const WindowSystem &system) {
    const char *forced = std::getenv("BOXVIEW_GL");
    if (forced && !*forced) forced = nullptr;
    if (forced && std::strcmp(forced, "gl") != 0 && std::strcmp(forced, "es") != 0)
        platform::fail("platform", "BOXVIEW_GL is \"%s\"; it must be \"gl\" or \"es\"", forced);
    const bool esForced = forced && std::strcmp(forced, "es") == 0;
    std::string whyNoDesktop;
    bool desktopLibraries = false;
    if (!esForced) {
        desktopLibraries = glcalls::loadSystemOpenGL(whyNoDesktop);
        if (desktopLibraries) whyNoDesktop = whyUnusable(*system.gl);
        if (whyNoDesktop.empty()) {
            if (forced) platform::reportError("OpenGL", "desktop OpenGL, over %s (BOXVIEW_GL=gl)", system.gl->layer);
            glcalls::useSystemOpenGL();
            return system.gl;
        }
        if (forced)
            platform::fail("platform", "BOXVIEW_GL is \"gl\", but %s offers no desktop OpenGL: %s", system.name,
                           whyNoDesktop.c_str());
    }
    const std::string whyNoES =
        system.glES ? whyUnusable(*system.glES) : "boxview has no OpenGL ES binding for " + std::string(system.name);
    if (whyNoES.empty()) {
        if (forced)
            platform::reportError("OpenGL", "OpenGL ES, over %s, through the OpenGL 1.1 layer (BOXVIEW_GL=es)",
                                  system.glES->layer);
        return system.glES;
    }
    if (esForced)
        platform::fail("platform", "BOXVIEW_GL is \"es\", but %s offers no OpenGL ES: %s", system.name,
                       whyNoES.c_str());
    if (desktopLibraries) {
        glcalls::useSystemOpenGL();
        return system.gl;
    }
    noOpenGL = "no desktop OpenGL (" + whyNoDesktop + ") and no OpenGL ES (" + whyNoES + ")";
    return &neither;
}

WindowSystem withChosenGL(const WindowSystem &system) {
    WindowSystem chosen = system;
    chosen.gl = chooseGL(system);
    return chosen;
}

}  // namespace

const WindowSystem &windowSystem() {
    static const WindowSystem chosen = withChosenGL(choose());
    return chosen;
}

}  // namespace backend
