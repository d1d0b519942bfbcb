/*
 * Reports an unsupported call by building its text, such as glEnable(0x0B44), which also serves as
 * the key in a set kept for the program's life, so a repeat stays silent.
 */
#include "diagnostics.h"

#include <cstdio>
#include <set>
#include <string>

#include "report.h"

namespace fixedgl {

void reportUnsupported(const char *call, std::initializer_list<unsigned> values) {
    std::string text = std::string(call) + "(";
    for (unsigned value : values) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%04X", value);
        text += (text.back() == '(' ? "" : ", ") + std::string(number);
    }
    text += ")";
    static std::set<std::string> reported;
    if (reported.insert(text).second)
        platform::reportError("OpenGL", "%s is not supported by this OpenGL; the call does nothing", text.c_str());
}

}  // namespace fixedgl
