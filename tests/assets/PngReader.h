#pragma once

#include <string>

namespace assetcheck {

struct PngInfo {
    bool ok = false;
    std::string error;
    unsigned width = 0;
    unsigned height = 0;
    bool hasAlpha = false;
};

// Decodes a whole PNG file with libpng (every row, every chunk checksum), as the game's loader
// would.
class PngReader {
  public:
    static PngInfo decode(const std::string& path);
};

}  // namespace assetcheck
