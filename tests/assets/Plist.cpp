/*
 * Turns the top-level dictionary of an XML property list into a map of typed values. Loading from
 * a file and parsing from a string differ only in how pugixml gets the text; both then walk the
 * key elements in the same way. Reading stops at the first error and keeps the values found before
 * it, so error has to be checked before values are used.
 */
#include "Plist.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace assetcheck {

namespace {

// The number must run to the end of the text, so "12px" and "" fail. errno is cleared first
// because strtod sets it only on a range error.
bool toNumber(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && errno == 0;
}

Plist readDocument(const pugi::xml_document& doc) {
    Plist plist;
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        plist.error = "no <plist><dict>";
        return plist;
    }
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The value is the element right after its key. If none follows, the null node's empty
        // name ends in the unsupported case below, as does a nested dict or array.
        const pugi::xml_node value = key.next_sibling();
        const std::string name = key.text().get();
        const std::string_view type = value.name();
        if (type == "real" || type == "integer") {
            double number = 0;
            if (!toNumber(value.text().get(), number)) {
                plist.error = "key " + name + " holds no number";
                return plist;
            }
            // A repeated key overwrites the earlier value.
            plist.values[name] = number;
        } else if (type == "string") {
            plist.values[name] = std::string(value.text().get());
        } else if (type == "true" || type == "false") {
            plist.values[name] = type == "true";
        } else {
            plist.error = "key " + name + " has no supported value";
            return plist;
        }
    }
    return plist;
}

}  // namespace

Plist Plist::load(const std::string& path) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(path.c_str());
    if (!result) {
        Plist plist;
        plist.error = std::string("XML: ") + result.description();
        return plist;
    }
    return readDocument(doc);
}

Plist Plist::parse(const std::string& xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_string(xml.c_str());
    if (!result) {
        Plist plist;
        plist.error = std::string("XML: ") + result.description();
        return plist;
    }
    return readDocument(doc);
}

// Gives nothing both for an absent key and for a value of another type: a string "5" is not
// converted.
std::optional<double> Plist::number(const std::string& key) const {
    const auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<double>(it->second)) return std::nullopt;
    return std::get<double>(it->second);
}

std::optional<std::string> Plist::text(const std::string& key) const {
    const auto it = values.find(key);
    if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
    return std::get<std::string>(it->second);
}

}  // namespace assetcheck
