// A shared library opened by its soname at run time and its functions looked up by name, for what a run
// needs only sometimes (the Wayland backend's libraries, pangocairo, fontconfig and FreeType). Each user
// keeps its functions in a table of pointers, declared from a list of names:
//
//   struct Table { BOXVIEW_FUNCTIONS(BOXVIEW_DECLARE_FUNCTION) };
//   loader::Library library("libfoo.so.1", loader::Scope::own);
//   auto &table = ...;
//   const bool loaded = library.opened() BOXVIEW_FUNCTIONS(BOXVIEW_FIND_FUNCTION);
//
// Pass the soname as a string literal: the package reads the libraries the executable loads from its
// strings.
#pragma once

#include <string>

// A table's pointer to the function of that name, of the function's own type.
#define BOXVIEW_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
// Fills table.name from library, in a chain of && that stops at the first function missing.
#define BOXVIEW_FIND_FUNCTION(name) &&library.find(table.name, #name)
// Loads the library once into the global scope and fills the table with the functions of the list (see
// Library::loadOnce): whether all were found, else the first failure in why.
#define BOXVIEW_LOAD_ONCE(soname, tableName, FUNCTIONS, why) \
    ::loader::Library::loadOnce(                             \
        soname,                                              \
        [](::loader::Library &library) {                     \
            auto &table = tableName;                         \
            return true FUNCTIONS(BOXVIEW_FIND_FUNCTION);    \
        },                                                   \
        why)

namespace loader {

enum class Scope {
    // Looked up through the library's own handle, which searches its dependencies too; nothing else in
    // the process sees its symbols.
    own,
    // Loaded into the process's global scope and looked up there: the functions resolve as they would
    // have had the library been linked, so a library preloaded in front of them (a tracer such as
    // apitrace) still sees the calls; the executable's own functions of those names are not found.
    global,
};

class Library {
public:
    // Opens the library (once more, if the process has it already). It stays loaded for the process's life.
    Library(const char *soname, Scope scope);

    bool opened() const { return handle_ != nullptr; }
    const char *soname() const { return soname_; }

    // Sets function to the library's function of that name; false, remembered, when there is none.
    template <class Function>
    bool find(Function &function, const char *name) {
        function = reinterpret_cast<Function>(address(name));
        return function != nullptr;
    }

    // The first function found missing; null while none is.
    const char *missingFunction() const { return missing_; }
    // What went wrong first, in one line: the system's reason when the library did not open
    // ("libfoo.so.1: cannot open shared object file: ..."), else "libfoo.so.1 has no foo_bar".
    std::string failure() const;

    // Opens the library into the global scope the first time it is called from the place that calls it,
    // and has fill(library) find its functions; returns, then and afterwards, whether all were found, with
    // the first failure in why when not.
    template <class Fill>
    static bool loadOnce(const char *soname, Fill fill, std::string &why) {
        static std::string failure;
        static const bool loaded = [&] {
            Library library(soname, Scope::global);
            if (library.opened() && fill(library)) return true;
            failure = library.failure();
            return false;
        }();
        if (!loaded) why = failure;
        return loaded;
    }

private:
    void *address(const char *name);

    const char *soname_;
    Scope scope_;
    void *handle_;
    std::string openFailure_;
    const char *missing_ = nullptr;
};

}  // namespace loader
