#pragma once

#include <string>

namespace eng {
class Sprite;
}

// Saves a sprite that fills a picture of w x h pixels (centred in it, scaled to its size) as PNG
// with alpha in the writable directory; the sprite's parent space is taken as the picture's
// pixels. Drawn through a render texture when a renderer is up; without one (headless runs with
// no GL) the sprite's texture is scaled by the sprite's scale on the CPU instead, so the file is
// written all the same.
class PosterSnapshot {
  public:
    static bool save(eng::Sprite& sprite, int w, int h, const std::string& fileName);

  private:
    static bool saveScaledTexture(const eng::Sprite& sprite, int w, int h, const std::string& path);
};
