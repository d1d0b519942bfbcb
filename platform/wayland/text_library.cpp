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
    // Static, so that it stays a string in the executable, where the package reads the libraries it loads.
    static const char soname[] = "libpangocairo-1.0.so.0";
    void *handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        platform::reportError("Wayland", "cannot draw text: %s", dlerror());
        return nullptr;
    }
    // The first function missing is named.
    const char *missing = nullptr;
#define BOXVIEW_LOAD(name)                                                                                     \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                           \
    if (!library.name && !missing) missing = #name;
    BOXVIEW_TEXT_FUNCTIONS(BOXVIEW_LOAD)
#undef BOXVIEW_LOAD
    loaded = !missing;
    if (missing) platform::reportError("Wayland", "cannot draw text: %s and the libraries it needs have no %s", soname,
                                       missing);
    return loaded ? &library : nullptr;
}

}  // namespace wayland
