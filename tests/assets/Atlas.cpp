/*
 * Reads a text atlas into pages and regions. The loader hands the whole file to the parser, which
 * goes line by line and remembers whether a page file is due and which region is open. Problems
 * are collected with their line number rather than stopping the parse, so one run reports them
 * all, and callers look at the problem list before relying on the rest.
 */
#include "Atlas.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace assetcheck {

namespace {

// Strips \r as well, since files are read in binary mode and CRLF endings reach the parser. A line
// of blanks becomes "".
std::string trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

// The whole value must be two integers, as in " 12, 34"; otherwise a and b keep their old values.
bool readPair(const std::string& value, int& a, int& b) {
    static const std::regex pair(R"(\s*(-?\d+)\s*,\s*(-?\d+)\s*)");
    std::smatch m;
    if (!std::regex_match(value, m, pair)) return false;
    a = std::stoi(m[1]);
    b = std::stoi(m[2]);
    return true;
}

}  // namespace

Atlas Atlas::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Atlas atlas;
        atlas.problems.push_back("cannot read " + path);
        return atlas;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

Atlas Atlas::parse(const std::string& text) {
    Atlas atlas;
    std::istringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* current = nullptr;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trim(raw);
        const std::string where = "atlas line " + std::to_string(number);
        if (line.empty()) {
            // A blank line closes the open region, and the next line without a colon is taken as a
            // page file.
            expectPage = true;
            current = nullptr;
            continue;
        }
        const auto colon = line.find(':');
        if (colon == std::string::npos) {  // a page file or a region name
            if (expectPage) {
                atlas.pages.push_back({.file = line});
                expectPage = false;
            } else if (atlas.pages.empty()) {
                atlas.problems.push_back(where + ": region before any page");
            } else {
                atlas.regions.push_back(
                    {.name = line, .page = static_cast<int>(atlas.pages.size()) - 1});
                // Adding a region may move the vector's storage, so the pointer is taken afresh
                // after each push_back.
                current = &atlas.regions.back();
            }
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = line.substr(colon + 1);
        bool ok = true;
        // No region is open yet, so the line describes the latest page. Keys other than size are
        // accepted and ignored.
        if (current == nullptr && !atlas.pages.empty()) {
            if (key == "size")
                ok = readPair(value, atlas.pages.back().width, atlas.pages.back().height);
        } else if (current != nullptr) {
            if (key == "xy") ok = readPair(value, current->x, current->y);
            if (key == "size") ok = readPair(value, current->width, current->height);
            if (key == "rotate" && trim(value) != "false")
                atlas.problems.push_back(where + ": rotated regions are not supported");
        } else {
            ok = false;
        }
        if (!ok) atlas.problems.push_back(where + " is malformed: " + line);
    }
    if (atlas.pages.empty()) atlas.problems.push_back("no page");
    return atlas;
}

const AtlasRegion* Atlas::region(const std::string& name) const {
    for (const auto& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace assetcheck
