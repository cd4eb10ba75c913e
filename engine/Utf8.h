#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// UTF-8 as it comes from outside (feed documents, names in labels). Malformed input reads as one
// U+FFFD for each maximal ill-formed subpart (the longest start of a well-formed sequence, or one
// byte), the replacement practice of the Unicode standard and of every browser.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // Decodes the code point at `at` and moves `at` past it (or past the bad subpart).
    static char32_t next(std::string_view text, size_t& at);
    static bool isValid(std::string_view text);
    // The text with every ill-formed subpart replaced by U+FFFD; the text itself when it is valid.
    static std::string repaired(std::string_view text);
    // The first `count` code points of valid UTF-8.
    static std::string firstCodePoints(std::string_view text, size_t count);
    static std::u32string decode(std::string_view text);
};

}  // namespace eng
