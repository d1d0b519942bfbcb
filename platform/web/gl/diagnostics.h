// How the layer speaks: one line on stderr, in the form the rest of the program's platform layers use
// ("boxview: OpenGL: ...").
#pragma once

#include <initializer_list>

namespace fixedgl {

void Report(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Says once per call and values that the layer does not implement them: "glEnable(0x0B44)".
void ReportUnsupported(const char *call, std::initializer_list<unsigned> values);

}  // namespace fixedgl
