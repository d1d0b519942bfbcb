// Floating-point start-up: every exception masked, as the program's OpenGL binding expects.
#include "backend.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
#endif

namespace backend {

void SetUpFloatingPoint() {
#if defined(__i386__) || defined(__x86_64__)
    // x87: all six exceptions masked, 64-bit precision, round to nearest (reads back as 0x137F).
    fpu_control_t word = 0x133F;
    _FPU_SETCW(word);
    // SSE, where float and double arithmetic actually runs on x86-64.
    _mm_setcsr(_mm_getcsr() | _MM_MASK_MASK);
#endif
}

}  // namespace backend
