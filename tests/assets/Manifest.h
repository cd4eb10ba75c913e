#pragma once

#include <optional>
#include <string>
#include <vector>

namespace assetcheck {

struct PictureSize {
    unsigned width = 0;
    unsigned height = 0;
};

struct SecondsRange {
    double min = 0;
    double max = 0;
};

struct ManifestEntry {
    std::string name;  // relative to resources/, e.g. "fonts/DIGITAL-7.TTF"
    bool loop = false;
    std::optional<PictureSize> size;
    std::optional<SecondsRange> seconds;
    int line = 0;
};

// tools/assets/manifest.txt: one file a line, tab-separated "name  loop|-  WxH|MIN-MAXs|-",
// '#' starts a comment line.
class Manifest {
  public:
    static Manifest load(const std::string& path);
    static Manifest parse(const std::string& text);

    std::vector<ManifestEntry> entries;
    std::vector<std::string> problems;  // malformed lines, duplicates, unreadable file

    const ManifestEntry* find(const std::string& name) const;
};

}  // namespace assetcheck
