// The component library's start-up masks every floating-point exception before any of the program's own
// code runs: the x87 control word reads 0x137F (0x133F loaded; the unit reads bit 6 back as 1), and the
// SSE unit, where float and double arithmetic runs on x86-64, masks all exceptions too.
#include <xmmintrin.h>

#include <cstdio>

#include "Forms.h"

namespace {

unsigned short x87ControlWord() {
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

struct Environment {
    unsigned short x87 = x87ControlWord();
    unsigned mxcsr = _mm_getcsr();
};

// A static object of the program's own, constructed before main like the form definition is.
const Environment atProgramStart;

bool check(const char *when, const Environment &seen) {
    bool ok = true;
    if (seen.x87 != 0x137F) {
        std::fprintf(stderr, "%s: x87 control word 0x%04X, expected 0x137F\n", when, seen.x87);
        ok = false;
    }
    if ((seen.mxcsr & _MM_MASK_MASK) != _MM_MASK_MASK) {
        std::fprintf(stderr, "%s: MXCSR 0x%04X does not mask every exception\n", when, seen.mxcsr);
        ok = false;
    }
    return ok;
}

}  // namespace

int main() {
    const bool ok = check("before main", atProgramStart) & check("in main", Environment{});
    Application->Initialize();  // links the library's start-up in, as every program does
    return ok ? 0 : 1;
}
