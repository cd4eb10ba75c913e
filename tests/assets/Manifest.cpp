/*
 * Parses the asset list into entries, one per line, with an optional picture size or length range.
 * A line is split at tabs, its fields are checked, and only then is its name tested for
 * repetition. Bad lines are reported by number and left out, so each stored entry is well formed
 * and unique by name.
 */
#include "Manifest.h"

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace assetcheck {

namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) fields.push_back(field);
    return fields;
}

// The whole field must match: "800x600" sets size, "1.5-2s" sets seconds to 1.5 and 2, and "-"
// sets neither. A reversed range such as "2-1.5s" fails.
bool parseDetail(const std::string& text, ManifestEntry& entry) {
    static const std::regex size(R"((\d+)x(\d+))");
    static const std::regex seconds(R"((\d+(?:\.\d+)?)-(\d+(?:\.\d+)?)s)");
    std::smatch m;
    if (text == "-") return true;
    if (std::regex_match(text, m, size)) {
        entry.size = PictureSize{static_cast<unsigned>(std::stoul(m[1])),
                                 static_cast<unsigned>(std::stoul(m[2]))};
        return true;
    }
    if (std::regex_match(text, m, seconds)) {
        entry.seconds = SecondsRange{std::stod(m[1]), std::stod(m[2])};
        return entry.seconds->min <= entry.seconds->max;
    }
    return false;
}

}  // namespace

Manifest Manifest::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Manifest manifest;
        manifest.problems.push_back("cannot read " + path);
        return manifest;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

Manifest Manifest::parse(const std::string& text) {
    Manifest manifest;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const auto fields = splitTabs(line);
        const std::string where = "manifest line " + std::to_string(number);
        ManifestEntry entry;
        // A line that is not empty yields at least one field, so index 0 exists here.
        entry.name = fields[0];
        entry.line = number;
        // The count is tested first, which keeps the reads of fields 1 and 2 in range.
        if (fields.size() != 3 || (fields[1] != "loop" && fields[1] != "-") ||
            !parseDetail(fields[2], entry)) {
            manifest.problems.push_back(where + " is malformed: " + line);
            continue;
        }
        entry.loop = fields[1] == "loop";
        // The first entry of a name wins. Malformed lines never get here, so they do not reserve
        // their name.
        if (!seen.insert(entry.name).second) {
            manifest.problems.push_back(where + " repeats " + entry.name);
            continue;
        }
        manifest.entries.push_back(entry);
    }
    return manifest;
}

const ManifestEntry* Manifest::find(const std::string& name) const {
    for (const auto& entry : entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

}  // namespace assetcheck
