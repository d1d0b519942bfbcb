#include "libraries_wayland.h"

namespace wayland {

ClientFunctions client;
Functions functions;

namespace {

std::string missing;

// Into the global scope, so that a tracer preloaded in front of the libraries still sees the calls. Each
// library after those it needs: libdecor and Mesa's EGL need wayland-client.
bool load() {
#define BOXVIEW_LIBRARY(tableName, soname, FUNCTIONS)                       \
    [] {                                                                    \
        loader::Library library(soname, loader::Scope::global);             \
        auto &table = tableName;                                            \
        if (library.opened() FUNCTIONS(BOXVIEW_FIND_FUNCTION)) return true; \
        missing = library.failure();                                        \
        return false;                                                       \
    }()
    return BOXVIEW_LIBRARY(client, "libwayland-client.so.0", BOXVIEW_WAYLAND_CLIENT_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libwayland-egl.so.1", BOXVIEW_WAYLAND_EGL_FUNCTIONS) && egl::load(missing) &&
           BOXVIEW_LIBRARY(functions, "libxkbcommon.so.0", BOXVIEW_XKBCOMMON_FUNCTIONS) &&
           BOXVIEW_LIBRARY(functions, "libdecor-0.so.0", BOXVIEW_LIBDECOR_FUNCTIONS);
#undef BOXVIEW_LIBRARY
}

}  // namespace

bool loadLibraries() {
    static const bool loaded = load();
    return loaded;
}

const std::string &librariesMissing() { return missing; }

}  // namespace wayland
