#include "libraries.h"

#include <dlfcn.h>

namespace wayland {

ClientFunctions client;
Functions functions;

namespace {

std::string missing;

// Loaded into the global scope and looked up there, the functions resolve as they would have had the
// libraries been linked: a library preloaded in front of them (a tracer such as apitrace) still sees the
// calls.
bool open(const char *soname) {
    if (dlopen(soname, RTLD_NOW | RTLD_GLOBAL)) return true;
    missing = dlerror();
    return false;
}

template <class Function>
bool find(Function &function, const char *name, const char *soname) {
    function = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (!function) missing = std::string(soname) + " has no " + name;
    return function != nullptr;
}

// Each library after those it needs: libdecor and Mesa's EGL need wayland-client.
bool load() {
#define BOXVIEW_FIND(name) &&find(table.name, #name, soname)
#define BOXVIEW_LIBRARY(tableName, sonameText, FUNCTIONS)                                                       \
    [] {                                                                                                       \
        const char *soname = sonameText;                                                                       \
        auto &table = tableName;                                                                               \
        return open(soname) FUNCTIONS(BOXVIEW_FIND);                                                           \
    }()
    return BOXVIEW_LIBRARY(client, "libwayland-client.so.0", BOXVIEW_WAYLAND_CLIENT_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libwayland-egl.so.1", BOXVIEW_WAYLAND_EGL_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libEGL.so.1", BOXVIEW_EGL_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libxkbcommon.so.0", BOXVIEW_XKBCOMMON_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libdecor-0.so.0", BOXVIEW_LIBDECOR_FUNCTIONS);
#undef BOXVIEW_LIBRARY
#undef BOXVIEW_FIND
}

}  // namespace

bool loadLibraries() {
    static const bool loaded = load();
    return loaded;
}

const std::string &librariesMissing() { return missing; }

}  // namespace wayland
