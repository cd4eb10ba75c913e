#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetcheck {

using Problems = std::vector<std::string>;

// What the game needs of each kind of asset file. Every check returns the problems it found
// (empty = fine), worded for a failing test's message.
class AssetChecks {
  public:
    explicit AssetChecks(std::string resourcesDir);

    // Picks the check by the file's extension; a file that does not exist is a problem.
    Problems check(const ManifestEntry& entry) const;

    Problems picture(const ManifestEntry& entry) const;
    Problems sound(const ManifestEntry& entry) const;
    Problems particle(const ManifestEntry& entry) const;
    Problems skeleton(const ManifestEntry& entry) const;
    Problems atlas(const ManifestEntry& entry) const;
    Problems font(const ManifestEntry& entry) const;
    Problems text(const ManifestEntry& entry) const;

    std::string path(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::string resourcesDir_;
};

}  // namespace assetcheck
