// The closest-format rule of Win32's ChoosePixelFormat, kept apart from any GL binding so that every
// backend (GLX configurations, EGL configurations) chooses the same way.
#pragma once

#include <vector>

namespace platform {

// One format a system offers, as the rule compares it. Colour bits count red, green and blue only.
struct FormatCandidate {
    int format;   // the system's number for it; ties go to the lower number
    bool drawsToWindow, rgba, doubleBuffered;
    int colourBits, alphaBits, depthBits, stencilBits, accumBits;
};

// What the program asks for. Window and RGBA support are required when asked; double buffering is
// required when asked, and single buffering is preferred otherwise. Every count is "at least": the
// smallest value that reaches it is best, then the largest below it, so 0 prefers none.
struct FormatRequest {
    bool drawToWindow, rgba, doubleBuffered;
    int colourBits, alphaBits, depthBits, stencilBits, accumBits;
};

// The index in candidates of the closest format, or -1 when none qualifies. Colour matters most, then
// alpha, depth, stencil and accumulation bits, in that order.
int closestFormat(const std::vector<FormatCandidate> &candidates, const FormatRequest &request);

}  // namespace platform
