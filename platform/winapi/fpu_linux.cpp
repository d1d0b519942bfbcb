// Floating-point start-up: every exception masked, as the program's OpenGL binding expects.
#include "backend.h"
#include "x87_control_word.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#include <xmmintrin.h>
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
