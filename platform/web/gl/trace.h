// The call stream at the layer's entry points, for the platform's tests: each call as one line in the form
// apitrace's dump prints ("glRotatef(angle = 10, x = 0, y = 0, z = 1)"), handed to a sink the platform sets
// (fixedgl.h, setTraceSink). Without a sink nothing is formatted.
#pragma once

#include <GL/gl.h>

#include <initializer_list>
#include <string>

namespace fixedgl {

bool tracing();
void traceLine(const std::string &line);

// Named arguments, formatted as apitrace does: floats and doubles in their shortest exact form ("0.6",
// "-0"), enums by name ("GL_PROJECTION"), arrays in braces.
std::string arg(const char *name, float value);
std::string arg(const char *name, double value);
std::string arg(const char *name, int value);
std::string enumArg(const char *name, GLenum value);
std::string arrayArg(const char *name, const GLfloat *values, int count);
std::string clearMaskArg(const char *name, GLbitfield mask);

// "call(a, b, ...)".
void trace(const char *call, std::initializer_list<std::string> arguments = {});

}  // namespace fixedgl
