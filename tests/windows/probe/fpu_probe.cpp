// Prints the x87 control word as a program's code first sees it, at the start of main, and the word that
// the runtime's resets return to: _fpreset() and fesetenv(FE_DFL_ENV). Last, what this CPU reads back
// after loading 0x133F itself: real ones set bit 6 (0x137F), qemu's emulation keeps the word as loaded.
#include <fenv.h>
#include <float.h>

#include <cstdio>

#include "Forms.h"

namespace {

unsigned controlWord() {
    unsigned short word = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(word));
    return word;
}

}  // namespace

int main() {
    const unsigned atMain = controlWord();
    if (!Application) return 1;  // links the library's start-up, as every program of the library does

    __asm__ __volatile__("fninit");  // the power-on default, so that the resets below have work to do
    _fpreset();
    const unsigned afterFpreset = controlWord();
    __asm__ __volatile__("fninit");
    fesetenv(FE_DFL_ENV);
    const unsigned afterFesetenv = controlWord();
    const unsigned short wanted = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(wanted));
    const unsigned loaded = controlWord();

    std::printf("main 0x%04X\n_fpreset 0x%04X\nfesetenv 0x%04X\nloaded 0x%04X\n", atMain, afterFpreset, afterFesetenv,
                loaded);
    return 0;
}
