#pragma once

#include <string>
#include <vector>

namespace assetcheck {

struct AtlasPage {
    std::string file;
    int width = 0;
    int height = 0;
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into pages
    int x = 0;     // top-left corner in the page
    int y = 0;
    int width = 0;
    int height = 0;
};

// The text atlas: per page a blank line, the page file, "key: value" lines (size, format,
// filter, repeat), then per region its name and indented "key: value" lines (xy, size, ...).
class Atlas {
  public:
    static Atlas load(const std::string& path);
    static Atlas parse(const std::string& text);

    std::vector<std::string> problems;
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* region(const std::string& name) const;
};

}  // namespace assetcheck
