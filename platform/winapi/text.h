// Text as the Win32-style calls take it (ANSI, here Latin-1) and as the window systems' libraries want it (UTF-8).
#pragma once

#include <string>

namespace text {

inline std::string utf8FromLatin1(const char *latin1) {
    std::string utf8;
    for (const unsigned char c : std::string(latin1)) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

}  // namespace text
