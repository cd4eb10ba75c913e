#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Texture.h"

namespace eng {

// Textures by name, shared by every sprite that shows the same picture. Main thread only.
class TextureCache {
  public:
    static TextureCache& instance();

    // A resource name (found through FileUtils::fullPathForFilename) or a full path. Cached by
    // that name; null when the file is missing or cannot be decoded (logged once per name).
    std::shared_ptr<Texture> addImage(const std::string& file);
    void addTexture(const std::string& key, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> find(const std::string& key) const;
    // Drops every texture that only the cache still holds.
    void removeUnusedTextures();
    void removeAll();
    size_t count() const { return textures_.size(); }

  private:
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> reportedFailures_;
};

}  // namespace eng
