#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Sprite;
}

// Saves a sprite that fills a picture of w x h pixels (centred in it, scaled to its size) as PNG
// with alpha in the writable directory; the sprite's parent space is taken as the picture's
// pixels. With a renderer the sprite is drawn into a render texture and only its pixels are read
// back in this frame; without one (headless runs with no GL) its texture is copied and scaled by
// the sprite's scale. Scaling, encoding and writing happen on the picture writer's worker, so the
// file is written all the same and no frame waits for it.
class PosterSnapshot {
  public:
    // False when there was nothing to save; otherwise `done` runs on the main thread once the
    // file is in place (true) or could not be written (false).
    static bool save(eng::Sprite& sprite, int w, int h, const std::string& fileName,
                     std::function<void(bool written)> done);

  private:
    // Straight RGBA of w x h: the texture's premultiplied pixels (tw x th) sampled at the scales.
    static std::vector<unsigned char> scaled(const std::vector<unsigned char>& texels, int tw,
                                             int th, float scaleX, float scaleY, int w, int h);
};
