/*
 * Opens fontconfig and FreeType with dlopen on first use and fills one shared table with their
 * functions. The outcome is kept, so later calls return the same table, or null without another
 * attempt or report.
 */
#include "font_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "report.h"

namespace fonts {
namespace {

// A function looked up in the library's own handle, or the reason it is not there.
template <class Function>
bool find(void *handle, Function &function, const char *name, const char *soname, std::string &why) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (function) return true;
    char text[128];
    std::snprintf(text, sizeof text, "%s has no %s", soname, name);
    why = text;
    return false;
}

bool load(FontLibrary &library, std::string &why) {
    void *fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    void *freetype = fontconfig ? dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL) : nullptr;
    // FreeType is tried only once fontconfig is open, so this one test covers both and dlerror
    // describes whichever failed.
    if (!freetype) {
        why = dlerror();
        return false;
    }
// Each listed name adds one && operand, so the lookups stop at the first missing function, which
// why then names.
#define BOXVIEW_FIND_FONTCONFIG(name) &&find(fontconfig, library.name, #name, "libfontconfig.so.1", why)
#define BOXVIEW_FIND_FREETYPE(name) &&find(freetype, library.name, #name, "libfreetype.so.6", why)
    return true BOXVIEW_FONTCONFIG_FUNCTIONS(BOXVIEW_FIND_FONTCONFIG)
        BOXVIEW_FREETYPE_FUNCTIONS(BOXVIEW_FIND_FREETYPE);
#undef BOXVIEW_FIND_FREETYPE
#undef BOXVIEW_FIND_FONTCONFIG
}

}  // namespace

const FontLibrary *fontLibrary() {
    static FontLibrary library;
    static const bool loaded = [] {
        std::string why;
        if (load(library, why)) return true;
        platform::reportError("fonts", "cannot measure the form's font: %s", why.c_str());
        return false;
    }();
    // A failed lookup can leave the table partly filled, hence null.
    return loaded ? &library : nullptr;
}

}  // namespace fonts
