#include "engine/Utf8.h"

namespace eng {
namespace {

// The second byte's range after each lead byte (the first continuation byte); 0, 0 for a byte
// that starts no sequence.
struct Lead {
    unsigned char low, high;
    int length;
};

Lead leadOf(unsigned char b) {
    if (b < 0x80) return {0, 0, 1};
    if (b < 0xC2) return {0, 0, 0};  // a continuation byte, or an overlong two-byte lead
    if (b < 0xE0) return {0x80, 0xBF, 2};
    if (b == 0xE0) return {0xA0, 0xBF, 3};  // no overlong three-byte forms
    if (b == 0xED) return {0x80, 0x9F, 3};  // no surrogates
    if (b < 0xF0) return {0x80, 0xBF, 3};
    if (b == 0xF0) return {0x90, 0xBF, 4};  // no overlong four-byte forms
    if (b < 0xF4) return {0x80, 0xBF, 4};
    if (b == 0xF4) return {0x80, 0x8F, 4};  // nothing past U+10FFFF
    return {0, 0, 0};
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t Utf8::next(std::string_view text, size_t& at) {
    auto b = static_cast<unsigned char>(text[at++]);
    Lead lead = leadOf(b);
    if (lead.length == 1) return b;
    if (lead.length == 0) return kReplacement;
    char32_t c = b & (0x3F >> (lead.length - 1));
    for (int k = 1; k < lead.length; ++k) {
        if (at >= text.size()) return kReplacement;
        auto cont = static_cast<unsigned char>(text[at]);
        unsigned char low = k == 1 ? lead.low : 0x80, high = k == 1 ? lead.high : 0xBF;
        // The bad byte is not part of the subpart: it starts the next one.
        if (cont < low || cont > high) return kReplacement;
        c = (c << 6) | (cont & 0x3F);
        ++at;
    }
    return c;
}

bool Utf8::isValid(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        size_t from = at;
        if (next(text, at) == kReplacement && text.substr(from, at - from) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::string Utf8::repaired(std::string_view text) {
    if (isValid(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t at = 0; at < text.size();) append(out, next(text, at));
    return out;
}

std::string Utf8::firstCodePoints(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t n = 0; n < count && at < text.size(); ++n) next(text, at);
    return std::string(text.substr(0, at));
}

std::u32string Utf8::decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) out.push_back(next(text, at));
    return out;
}

}  // namespace eng
