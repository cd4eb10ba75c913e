#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace eng {

// Reads JSON from files we do not trust (stored settings, skeleton files, feed documents)
// without recursion: text that nests deeper than `maxDepth` arrays and objects is refused before
// it is parsed, and the parse itself keeps its stack on the heap.
class JsonReader {
  public:
    static constexpr int kDefaultMaxDepth = 32;

    // False on text that is not JSON or nests too deeply; `error` (when given) says which. The
    // text ends at its first NUL byte, if it has one; malformed UTF-8 in it reads as U+FFFD.
    static bool parse(const char* text, size_t size, rapidjson::Document& out,
                      std::string* error = nullptr, int maxDepth = kDefaultMaxDepth);
    static bool nestsDeeperThan(const char* text, size_t size, int maxDepth);
};

}  // namespace eng
