#pragma once

#include <cstdint>
#include <string>

// Numbers typed by people (scenario files, the command line), read strictly: plain decimal
// only (no exponent, no hexadecimal, no inf or nan, nothing after the number), within a range.
// Anything else is an error to report, never a guess and never an exception.
class StrictNumber {
  public:
    static bool parseInt(const std::string& text, int& out);
    static bool parseUnsigned32(const std::string& text, uint32_t& out);
    // "-12", "0.25", "3.": digits with an optional sign and fraction, within [lo, hi].
    static bool parseDecimal(const std::string& text, double lo, double hi, double& out);
    // Whether `text` starts like a number (a digit, or a sign or point before one).
    static bool looksNumeric(const std::string& text);
};
