#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {

// Where the game's read-only resources come from when they are not plain files: a phone reads
// them out of the app's package. Names are relative to the resource root ("fonts/a.ttf"), never
// absolute. Read from the main thread only.
class ResourceSource {
  public:
    virtual ~ResourceSource() = default;
    virtual bool exists(const std::string& name) const = 0;
    // The whole resource; nullopt when there is none or it cannot be read.
    virtual std::optional<std::vector<unsigned char>> read(const std::string& name) const = 0;
};

}  // namespace eng
