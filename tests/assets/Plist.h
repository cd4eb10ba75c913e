#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace assetcheck {

// One top-level <dict> of an XML property list, as particle emitters are written:
// <real>/<integer> values become numbers, <string> values text, <true/>/<false/> booleans.
class Plist {
  public:
    using Value = std::variant<double, std::string, bool>;

    static Plist load(const std::string& path);
    static Plist parse(const std::string& xml);

    std::string error;  // empty when the file parsed
    std::map<std::string, Value> values;

    std::optional<double> number(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
};

}  // namespace assetcheck
