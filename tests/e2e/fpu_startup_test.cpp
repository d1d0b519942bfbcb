// The component library's floating-point start-up, as seen before main (from a static object of the
// program's own, constructed before main like the form definition is) and in main.
// x86: every exception is masked before any of the program's own code runs: the x87 control word reads
// 0x137F (0x133F loaded; the unit reads bit 6 back as 1), and the SSE unit, where float and double
// arithmetic runs on x86-64, masks all exceptions too.
// ARM64: the start-up leaves the environment alone: the control register FPCR holds what the C library's
// default environment (FE_DFL_ENV) sets, with no trap enabled, no flush to zero, rounding to nearest.
#include <cstdio>

#include "Forms.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>
#elif defined(__aarch64__)
#include <cfenv>
#include <cstdint>
#else
#error "the floating-point start-up check knows x86 and ARM64"
#endif

namespace {

#if defined(__i386__) || defined(__x86_64__)

unsigned short x87ControlWord() {
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

struct Environment {
    unsigned short x87 = x87ControlWord();
    unsigned mxcsr = _mm_getcsr();
};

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

#else

std::uint64_t controlRegister() {
    std::uint64_t fpcr = 0;
    __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
    return fpcr;
}

struct Environment {
    std::uint64_t fpcr = controlRegister();
};

// What FPCR holds in the C library's default environment: set it, read the register, put back what was.
std::uint64_t defaultControlRegister() {
    std::fenv_t current;
    std::fegetenv(&current);
    std::fesetenv(FE_DFL_ENV);
    const std::uint64_t fpcr = controlRegister();
    std::fesetenv(&current);
    return fpcr;
}

bool check(const char *when, const Environment &seen) {
    const std::uint64_t expected = defaultControlRegister();
    if (seen.fpcr == expected && expected == 0) return true;
    std::fprintf(stderr, "%s: FPCR 0x%08llX, the default environment's 0x%08llX (expected 0)\n", when,
                 static_cast<unsigned long long>(seen.fpcr), static_cast<unsigned long long>(expected));
    return false;
}

#endif

const Environment atProgramStart;

}  // namespace

int main() {
    const bool ok = check("before main", atProgramStart) & check("in main", Environment{});
    Application->Initialize();  // links the library's start-up in, as every program does
    const bool after = check("after Application->Initialize", Environment{});
    return ok && after ? 0 : 1;
}
