// Built into the sanitized twin only: what its leak check at exit must not report, so that it ends with
// exit code 0 when run by hand as in the tests.
//
// fontconfig keeps memory for the life of the process: the configuration it parses on first use (its XML
// parser loses a few hundred bytes of it that nothing points to) and the patterns it caches for pango (the
// Wayland message box), which only FcFini would free and no library calls. fontconfig is built without
// frame pointers, so those stacks end inside it and only its library can name them. Nothing of the
// program's own is named; the one place that asks fontconfig for memory itself (fonts.cpp) frees every
// pattern on every path, which this cannot check for it, as such a stack would end inside fontconfig too.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// A leak check that found nothing but those says nothing (LSAN_OPTIONS still decides).
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }

// The runtime's record of the blocks of dynamic thread-local storage (from its __tls_get_addr interceptor)
// can hold an entry the leak check's tracer follows as a pointer and crashes on at exit ("Tracer caught
// signal 11"), depending on where the libraries land: one run in five of the pixel-format tests. Without
// the record those blocks are not scanned for pointers; nothing of the program's lives only there.
extern "C" const char *__asan_default_options() { return "intercept_tls_get_addr=0"; }
