/*
 * Writes the text byte by byte between two quotes, adding to what `out` already holds.
 */
#include "engine/JsonString.h"

#include <cstdio>

namespace eng {

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up cannot turn negative and pass the c < 0x20 test below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

}  // namespace eng
