// The colours the window systems under platform/winapi paint, from a TColor as Win32 reads it: an RGB value
// (0x00BBGGRR), or the number of a system colour, which takes its value in Windows' default theme.
#pragma once

#include "window_types.h"

namespace colours {

struct Rgb {
    int red, green, blue;  // 0 to 255
};

// The system colours the program names.
constexpr Rgb buttonFace{240, 240, 240};  // clBtnFace
constexpr Rgb windowText{0, 0, 0};        // clWindowText

// What a TColor paints; a system colour not named above paints the button face.
constexpr Rgb rgbOf(TColor color) {
    if ((color & 0xFF000000u) == 0xFF000000u) return color == clWindowText ? windowText : buttonFace;
    return {static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
            static_cast<int>((color >> 16) & 0xFFu)};
}

}  // namespace colours
