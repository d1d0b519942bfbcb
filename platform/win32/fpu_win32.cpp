// Floating-point start-up: the program's x87 control word (x87_control_word.h) before any of its code runs.
//
// NOTE: mingw-w64's runtime resets the FPU through _fpreset(): its start-up code calls it before the
// static constructors, fesetenv(FE_DFL_ENV) and its floating-point exception handler call it too, and
// its own version is a bare fninit (0x037F). Defining _fpreset here replaces that version at link time,
// so those resets return to the program's control word. A reset made inside a system DLL, or through
// msvcrt.dll's exported _fpreset, still goes to the system's default.
#include "backend.h"
#include "x87_control_word.h"

extern "C" void _fpreset(void) {
    const unsigned short word = platform::x87ControlWord;
    __asm__ __volatile__("fninit\n\tfldcw %0" : : "m"(word));
}

namespace backend {

void SetUpFloatingPoint() {
    const unsigned short word = platform::x87ControlWord;
    __asm__ __volatile__("fldcw %0" : : "m"(word));
}

}  // namespace backend
