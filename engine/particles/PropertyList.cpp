/*
 * Turns the top-level dictionary of an XML property list into a map of typed values and answers
 * lookups from it. Parsing walks the keys in order and pairs each with the sibling after it: a
 * supported value is stored, an unsupported kind is passed over, and a damaged one ends the parse
 * with no list at all. Lookups convert when asked, so a number may come from a real, a boolean or
 * a numeric string.
 */
#include "engine/particles/PropertyList.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace eng {
namespace {

// The whole text must be one finite number, blanks around it aside: " 12 " gives 12, while "12px"
// stops at the p and is refused. Empty text, "nan" and values that overflow to infinity are
// refused too.
std::optional<double> parseNumber(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end || !std::isfinite(v)) return std::nullopt;
    return v;
}

enum class ReadResult { Value, Skipped, Damaged };

ReadResult readValue(const pugi::xml_node& node, PropertyList::Value& out) {
    const char* kind = node.name();
    if (!std::strcmp(kind, "real") || !std::strcmp(kind, "integer")) {
        auto v = parseNumber(node.child_value());
        if (!v) return ReadResult::Damaged;
        out = *v;
    } else if (!std::strcmp(kind, "string")) {
        out = std::string(node.child_value());
    } else if (!std::strcmp(kind, "true") || !std::strcmp(kind, "false")) {
        out = kind[0] == 't';
    } else if (!std::strcmp(kind, "key")) {
        return ReadResult::Damaged;  // two keys in a row
    } else {
        return ReadResult::Skipped;  // arrays, dictionaries, data, dates
    }
    return ReadResult::Value;
}

}  // namespace

std::optional<PropertyList> PropertyList::parse(const std::string& xml) {
    pugi::xml_document doc;
    // No DOCTYPE processing beyond skipping it: nothing external is ever fetched.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default)) return std::nullopt;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return std::nullopt;

    PropertyList list;
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // The default parse options drop comments and blank text, so the next sibling is the value
        // itself.
        pugi::xml_node value = key.next_sibling();
        if (!value) return std::nullopt;  // a key with nothing after it: a cut-off file
        Value v;
        switch (readValue(value, v)) {
            case ReadResult::Damaged:
                return std::nullopt;
            case ReadResult::Skipped:
                break;
            case ReadResult::Value:
                // A key that occurs twice keeps its last stored value.
                list.values_[key.child_value()] = std::move(v);
                break;
        }
    }
    return list;
}

std::optional<double> PropertyList::findNumber(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? 1.0 : 0.0;
    // The two checks above leave a string as the one alternative, so this get cannot throw.
    return parseNumber(std::get<std::string>(it->second).c_str());
}

double PropertyList::number(const std::string& key, double fallback) const {
    return findNumber(key).value_or(fallback);
}

std::string PropertyList::string(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    // Numbers and booleans are not converted to text: they read as empty, just like a missing key.
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return {};
}

}  // namespace eng
