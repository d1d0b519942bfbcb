#include "library_loader.h"

#include <dlfcn.h>

namespace loader {

Library::Library(const char *soname, Scope scope)
    : soname_(soname),
      scope_(scope),
      handle_(dlopen(soname, RTLD_NOW | (scope == Scope::global ? RTLD_GLOBAL : RTLD_LOCAL))) {
    // Copied at once, because dlerror() clears its state when read and later calls may overwrite
    // the text.
    if (!handle_) openFailure_ = dlerror();
}

// The global scope is searched after the executable, which may define a function of the same name that
// passes calls on to this one (winapi/gl_calls.cpp), and which exports it where a library it links
// defines that name too.
void *Library::address(const char *name) {
    void *found = dlsym(scope_ == Scope::global ? RTLD_NEXT : handle_, name);
    if (!found && !missing_) missing_ = name;
    return found;
}

std::string Library::failure() const {
    if (!opened()) return openFailure_;
    if (missing_) return std::string(soname_) + " has no " + missing_;
    return {};
}

}  // namespace loader
