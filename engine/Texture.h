#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Image;

// A picture in memory, premultiplied RGBA with rows top-down. It knows its size without any GL
// context; the renderer uploads it (glName, dirty) when it draws it.
class Texture {
  public:
    static std::shared_ptr<Texture> create(Image&& image);      // premultiplies; null when empty
    static std::shared_ptr<Texture> createEmpty(int w, int h);  // transparent
    ~Texture();

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    Size getContentSize() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }
    const std::vector<unsigned char>& pixels() const { return pixels_; }
    std::vector<unsigned char>& mutablePixels() { return pixels_; }
    // The pixels changed: the renderer uploads them again.
    void markDirty() { dirty = true; }

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }

    // Called by the destructor of every texture that has a GL name, so the renderer can free it.
    static void setReleaseHook(std::function<void(unsigned glName)> hook);

    unsigned glName = 0;
    bool dirty = true;

  private:
    Texture(int w, int h, std::vector<unsigned char> pixels);

    int width_ = 0, height_ = 0;
    std::vector<unsigned char> pixels_;
    std::string key_;
};

}  // namespace eng
