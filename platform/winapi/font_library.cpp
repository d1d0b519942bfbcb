/*
 * Fills one process-wide table of fontconfig and FreeType function pointers on the first call and
 * gives every later call the same answer, table or null.
 */
#include "font_library.h"

#include <string>

#include "report.h"

namespace fonts {
namespace {

bool findFontconfigFunctions(loader::Library &library, FontLibrary &table) {
    // The list expands to a chain of && library.find(table.name, ...), so the parameters must keep
    // these names and true is the first operand.
    return true BOXVIEW_FONTCONFIG_FUNCTIONS(BOXVIEW_FIND_FUNCTION);
}

bool findFreetypeFunctions(loader::Library &library, FontLibrary &table) {
    return true BOXVIEW_FREETYPE_FUNCTIONS(BOXVIEW_FIND_FUNCTION);
}

// Both libraries are opened before any function is looked up; the first failure is the one said.
bool load(FontLibrary &table, std::string &why) {
    loader::Library fontconfig("libfontconfig.so.1", loader::Scope::own);
    if (!fontconfig.opened()) {
        why = fontconfig.failure();
        return false;
    }
    loader::Library freetype("libfreetype.so.6", loader::Scope::own);
    if (!freetype.opened()) {
        why = freetype.failure();
        return false;
    }
    if (findFontconfigFunctions(fontconfig, table) && findFreetypeFunctions(freetype, table)) return true;
    // A fontconfig miss stops the && before FreeType is searched, so at most one library has a
    // missing function to report.
    why = (fontconfig.missingFunction() ? fontconfig : freetype).failure();
    return false;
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
    return loaded ? &library : nullptr;
}

}  // namespace fonts
