// Floating-point start-up. On x86 every exception is masked, as the program's OpenGL binding expects:
// the x87 control word the program runs with on every system, and the SSE unit's. Other processors
// (ARM64) keep the environment the system starts a program with: their default already masks every
// exception, and there is no x87 unit to set.
#include "backend.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>

#include "x87_control_word.h"
#endif

namespace backend {

void SetUpFloatingPoint() {
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t word = platform::x87ControlWord;
    _FPU_SETCW(word);
    // SSE, where float and double arithmetic actually runs on x86-64.
    _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
#endif
}

}  // namespace backend
