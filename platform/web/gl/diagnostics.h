// How the layer speaks: one line on stderr through the platform's report.h, as the rest of the program's
// platform layers do ("boxview: OpenGL: ...").
#pragma once

#include <initializer_list>

namespace fixedgl {

// Says once per call, values and condition that the layer does not implement them, and what follows:
// "glEnable(0x0B44) is not supported by this OpenGL; the call does nothing", "glBegin(0x0007) with
// smooth shading ...", "glColor3f between glBegin and glEnd ..." (no values).
void reportUnsupported(const char *call, std::initializer_list<unsigned> values, const char *condition = nullptr,
                       const char *consequence = "the call does nothing");

}  // namespace fixedgl
