#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace eng {

// The top-level dictionary of an XML property list, as emitter files are written: each key maps
// to a number (real or integer), a string or a boolean. Nested arrays and dictionaries are
// skipped; emitters have none.
class PropertyList {
  public:
    using Value = std::variant<double, std::string, bool>;

    // Null on XML errors or when the root is not <plist><dict>.
    static std::optional<PropertyList> parse(const std::string& xml);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // A number, or a string that holds one, or a boolean (1/0); `fallback` otherwise.
    double number(const std::string& key, double fallback = 0) const;
    std::optional<double> findNumber(const std::string& key) const;
    std::string string(const std::string& key) const;

  private:
    std::map<std::string, Value> values_;
};

}  // namespace eng
