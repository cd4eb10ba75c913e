/*
 * Reads numbers in two steps: isPlainDecimal checks the shape of the text, then std::from_chars
 * converts it, without regard to the locale. The output is written only on success, so a caller's
 * default survives a failed parse.
 */
#include "app/StrictNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c) {
    // The cast is needed because isdigit is undefined for negative values, which bytes above 127
    // become where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Optional '-', digits, optional '.' and digits: what people write.
bool isPlainDecimal(const std::string& text, bool allowFraction) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t digits = 0, point = 0;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && allowFraction && point == 0)
            ++point;
        else
            return false;
    }
    // One digit on either side of the point is enough: 5. and .5 pass, while a lone minus, a lone
    // point and empty text do not.
    return digits > 0;
}

// The shape alone is not enough: 3000000000 passes it but overflows a 32-bit int, so from_chars
// reports an error and out keeps its value.
template <class T>
bool parseWhole(const std::string& text, T& out) {
    if (!isPlainDecimal(text, false)) return false;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) return false;  // out of range, or a '-' unsigned
    out = value;
    return true;
}

}  // namespace

bool StrictNumber::parseInt(const std::string& text, int& out) {
    return parseWhole(text, out);
}

bool StrictNumber::parseUnsigned32(const std::string& text, uint32_t& out) {
    return parseWhole(text, out);
}

bool StrictNumber::parseDecimal(const std::string& text, double lo, double hi, double& out) {
    if (!isPlainDecimal(text, true)) return false;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return false;
    // Both ends belong to the range: with 0 to 3600, 3600 passes and 3600.5 fails.
    if (!(value >= lo && value <= hi)) return false;
    out = value;
    return true;
}

// Looser than the parsers on purpose of telling numbers from names: +5 and 2nd look numeric here
// but do not parse.
bool StrictNumber::looksNumeric(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && isDigit(text[i]);
}
