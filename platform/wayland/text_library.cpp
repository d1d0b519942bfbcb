#include "text_library.h"

#include <dlfcn.h>

#include "report.h"

namespace wayland {

const TextLibrary *textLibrary() {
    static TextLibrary library;
    static bool tried = false, loaded = false;
    if (tried) return loaded ? &library : nullptr;
    tried = true;
    // Looking a name up through the handle searches pangocairo's dependencies too: cairo, pango, gobject.
    void *handle = dlopen("libpangocairo-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        platform::reportError("Wayland", "cannot draw text: %s", dlerror());
        return nullptr;
    }
    loaded = true;
#define BOXVIEW_LOAD(name)                                                                                     \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                           \
    loaded = loaded && library.name;
    BOXVIEW_TEXT_FUNCTIONS(BOXVIEW_LOAD)
#undef BOXVIEW_LOAD
    if (!loaded) platform::reportError("Wayland", "cannot draw text: pango or cairo lacks a function");
    return loaded ? &library : nullptr;
}

}  // namespace wayland
