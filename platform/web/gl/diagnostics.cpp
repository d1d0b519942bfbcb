/*
 * Builds one line of text from a call, its values and a condition, and reports it the first time
 * that text appears.
 */
#include "diagnostics.h"

#include <cstdio>
#include <set>
#include <string>

#include "report.h"

namespace fixedgl {

void reportUnsupported(const char *call, std::initializer_list<unsigned> values, const char *condition,
                       const char *consequence) {
    std::string text = call;
    if (values.size() || !condition) {
        text += "(";
        for (unsigned value : values) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%04X", value);
            // Values 0xB44 and 7 give (0x0B44, 0x0007).
            text += (text.back() == '(' ? "" : ", ") + std::string(number);
        }
        text += ")";
    }
    if (condition) text += " " + std::string(condition);
    // Shared by all contexts; the consequence is not part of the key.
    static std::set<std::string> reported;
    if (reported.insert(text).second)
        platform::reportError("OpenGL", "%s is not supported by this OpenGL; %s", text.c_str(), consequence);
}

}  // namespace fixedgl
