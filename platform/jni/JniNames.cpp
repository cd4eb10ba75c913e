/*
 * Builds the symbol names under which the VM looks for native methods, working on UTF-16 units
 * because the escapes are defined on them. For class "com/a_b/C" and method "go" the result is
 * "Java_com_a_1b_C_go".
 */
#include "platform/jni/JniNames.h"

#include <cstdio>

#include "platform/jni/Utf16.h"

namespace platform {

std::string JniNames::mangle(std::string_view utf8) {
    std::string out;
    for (char16_t unit : Utf16::fromUtf8(utf8)) {
        bool alnum = (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') ||
                     (unit >= '0' && unit <= '9');
        if (alnum) {
            out += char(unit);
        } else if (unit == '/' || unit == '.') {
            out += '_';
        } else if (unit == '_') {
            out += "_1";
        } else if (unit == ';') {
            out += "_2";
        } else if (unit == '[') {
            out += "_3";
        } else {
            char hex[8];
            // Six characters and the terminator fit the buffer. U+00E9 becomes "_000e9"; a
            // character outside the basic plane gives two escapes, one per surrogate.
            std::snprintf(hex, sizeof hex, "_0%04x", unsigned(unit));
            out += hex;
        }
    }
    return out;
}

std::string JniNames::nativeMethodSymbol(std::string_view classPath, std::string_view method) {
    return "Java_" + mangle(classPath) + "_" + mangle(method);
}

}  // namespace platform
