// WebAssembly has no floating-point control word and no floating-point traps: every operation rounds to
// nearest and signals nothing, which is what the desktop start-up's masked control word gives.
#include "backend.h"

void backend::SetUpFloatingPoint() {}
