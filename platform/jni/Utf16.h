#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text crosses into the VM as UTF-16: the VM's own "UTF" calls take modified UTF-8, in which a
// character outside the basic plane (an emoji) is two encoded surrogates, not four bytes.
class Utf16 {
  public:
    // Malformed UTF-8 (a stray continuation byte, a truncated or overlong sequence, an encoded
    // surrogate) becomes U+FFFD, one per bad sequence; the rest of the text is kept.
    static std::u16string fromUtf8(std::string_view utf8);
    // An unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(std::u16string_view utf16);
};

}  // namespace platform
