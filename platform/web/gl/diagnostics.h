// How the layer speaks: one line on stderr through the platform's report.h, as the rest of the program's
// platform layers do ("boxview: OpenGL: ...").
#pragma once

#include <initializer_list>

namespace fixedgl {

// Says once per call and values that the layer does not implement them: "glEnable(0x0B44)".
void reportUnsupported(const char *call, std::initializer_list<unsigned> values);

}  // namespace fixedgl
