#include "text_library_wayland.h"

#include "report.h"

namespace wayland {

const TextLibrary *textLibrary() {
    static TextLibrary table;
    static const bool loaded = [] {
        // Looking a name up through the handle searches pangocairo's dependencies too: cairo, pango, gobject.
        loader::Library library("libpangocairo-1.0.so.0", loader::Scope::own);
        if (!library.opened()) {
            platform::reportError("Wayland", "cannot draw text: %s", library.failure().c_str());
            return false;
        }
        if (true BOXVIEW_TEXT_FUNCTIONS(BOXVIEW_FIND_FUNCTION)) return true;
        platform::reportError("Wayland", "cannot draw text: %s and the libraries it needs have no %s", library.soname(),
                              library.missingFunction());
        return false;
    }();
    return loaded ? &table : nullptr;
}

}  // namespace wayland
