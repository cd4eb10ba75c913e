/*
 * Checks and mends the text before RapidJSON sees it, then fills the caller's document. A byte
 * scan for nesting comes first, so text that is too deep costs neither a repair nor a parse. The
 * UTF-8 check follows, and a copy is made only when the text needs mending.
 */
#include "engine/JsonReader.h"

#include <rapidjson/error/en.h>

#include <algorithm>

#include "engine/Utf8.h"

namespace eng {

// Brackets inside strings do not count, so the scan follows quotes and escapes. With maxDepth 2,
// [[1]] passes and [[[ returns true at its third bracket. Mismatched brackets are left for the
// parser to report.
bool JsonReader::nestsDeeperThan(const char* text, size_t size, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < size; ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

bool JsonReader::parse(const char* text, size_t size, rapidjson::Document& out, std::string* error,
                       int maxDepth) {
    // The parser takes a NUL for the end of the text: the nesting check must stop there too.
    size = static_cast<size_t>(std::find(text, text + size, '\0') - text);
    if (nestsDeeperThan(text, size, maxDepth)) {
        if (error) *error = "nested more than " + std::to_string(maxDepth) + " levels deep";
        out.SetNull();
        return false;
    }
    // Strings come out as valid UTF-8, whatever the file held.
    std::string mended;
    if (!Utf8::isValid(std::string_view(text, size))) {
        mended = Utf8::repaired(std::string_view(text, size));
        // The repaired copy is declared outside this block because `text` points into it until the
        // parse is done.
        text = mended.data();
        size = mended.size();
    }
    out.Parse<rapidjson::kParseIterativeFlag>(text, size);
    if (out.HasParseError()) {
        if (error) *error = rapidjson::GetParseError_En(out.GetParseError());
        return false;
    }
    return true;
}

}  // namespace eng
