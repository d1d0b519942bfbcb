/*
 * Turns calls into text lines and hands them to one sink shared by all contexts. An entry point
 * formats its arguments with the helpers here, then trace joins them and traceLine delivers the
 * result. C++ evaluates those arguments before trace is entered, so each helper has to test the
 * sink itself to avoid needless formatting.
 */
#include "trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fixedgl.h"

namespace fixedgl {
namespace {

TraceSink sink = nullptr;

// Tries one more significant digit at a time until the text parses back to the same value. parse
// must match Number: strtof accepts "0.6" for the float nearest 0.6, while strtod would give a
// different double. 9 digits for float and 17 for double are enough for finite values to survive
// the round trip. A NaN equals nothing, so it runs through every digit count and keeps the last
// text.
template <class Number, int maxDigits>
std::string shortest(Number value, Number (*parse)(const char *, char **)) {
    char text[40];
    // For 10, one digit gives "1e+01", which is exact but has an exponent, so the loop goes on to
    // "10".
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        // apitrace writes 10, not 1e+01: an exponent only where no plain form is exact.
        if (parse(text, nullptr) == value && (!std::strchr(text, 'e') || digits == maxDigits)) break;
    }
    return text;
}

// Null makes enumArg fall back to hexadecimal, so a value without a case here still shows up in
// the trace.
const char *enumName(GLenum value) {
    switch (value) {
    case GL_QUADS: return "GL_QUADS";
    case GL_QUAD_STRIP: return "GL_QUAD_STRIP";
    case GL_FRONT_AND_BACK: return "GL_FRONT_AND_BACK";
    case GL_FILL: return "GL_FILL";
    case GL_FLAT: return "GL_FLAT";
    case GL_SMOOTH: return "GL_SMOOTH";
    case GL_LIGHTING: return "GL_LIGHTING";
    case GL_LIGHT0: return "GL_LIGHT0";
    case GL_COLOR_MATERIAL: return "GL_COLOR_MATERIAL";
    case GL_DEPTH_TEST: return "GL_DEPTH_TEST";
    case GL_POSITION: return "GL_POSITION";
    case GL_SPOT_DIRECTION: return "GL_SPOT_DIRECTION";
    case GL_MODELVIEW: return "GL_MODELVIEW";
    case GL_PROJECTION: return "GL_PROJECTION";
    default: return nullptr;
    }
}

}  // namespace

void setTraceSink(TraceSink traceSink) { sink = traceSink; }

bool tracing() { return sink != nullptr; }

// The pointer is good only during the call, since trace passes a temporary string; a sink that
// keeps the line must copy it.
void traceLine(const std::string &line) {
    if (sink) sink(line.c_str());
}

// Without a sink the arguments are not formatted either: the program's every vertex passes through here.
std::string arg(const char *name, float value) {
    if (!sink) return {};
    return std::string(name) + " = " + shortest<float, 9>(value, std::strtof);
}

std::string arg(const char *name, double value) {
    if (!sink) return {};
    return std::string(name) + " = " + shortest<double, 17>(value, std::strtod);
}

std::string arg(const char *name, int value) {
    if (!sink) return {};
    return std::string(name) + " = " + std::to_string(value);
}

std::string enumArg(const char *name, GLenum value) {
    if (!sink) return {};
    if (const char *known = enumName(value)) return std::string(name) + " = " + known;
    char text[16];
    // Pads to at least four digits: a mode of 4 prints as 0x0004.
    std::snprintf(text, sizeof text, "0x%04X", value);
    return std::string(name) + " = " + text;
}

// values must hold at least count floats when a sink is set; glLightfv passes 4 for a position and
// 3 otherwise.
std::string arrayArg(const char *name, const GLfloat *values, int count) {
    if (!sink) return {};
    std::string text = std::string(name) + " = {";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + shortest<float, 9>(values[i], std::strtof);
    return text + "}";
}

// apitrace names the bits from the lowest up.
std::string clearMaskArg(const char *name, GLbitfield mask) {
    if (!sink) return {};
    std::string bits;
    const auto add = [&bits](const char *bit) { bits += (bits.empty() ? "" : " | ") + std::string(bit); };
    if (mask & GL_DEPTH_BUFFER_BIT) add("GL_DEPTH_BUFFER_BIT");
    if (mask & GL_COLOR_BUFFER_BIT) add("GL_COLOR_BUFFER_BIT");
    // Bits without a name are kept as one hexadecimal term: 0x4400 prints as "GL_COLOR_BUFFER_BIT
    // | 0x400". An empty mask prints "0x0", so the argument always has a value.
    const GLbitfield rest = mask & ~static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    if (rest || bits.empty()) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%x", rest);
        add(text);
    }
    return std::string(name) + " = " + bits;
}

// An empty list still gets its parentheses, as in "glEnd()".
void trace(const char *call, std::initializer_list<std::string> arguments) {
    if (!sink) return;
    std::string line = std::string(call) + "(";
    bool first = true;
    for (const std::string &argument : arguments) {
        line += (first ? "" : ", ") + argument;
        first = false;
    }
    traceLine(line + ")");
}

}  // namespace fixedgl
