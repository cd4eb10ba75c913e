#pragma once

#include <memory>

namespace eng {

// Copies a texture into a rectangle of the bound framebuffer (the frame into the window, scaled).
class ScreenBlit {
  public:
    // Null when the shaders do not build. Needs a current GL context.
    static std::unique_ptr<ScreenBlit> create();
    ~ScreenBlit();
    ScreenBlit(const ScreenBlit&) = delete;
    ScreenBlit& operator=(const ScreenBlit&) = delete;

    // The rectangle in framebuffer pixels, origin bottom-left.
    void draw(unsigned texture, int x, int y, int width, int height) const;

  private:
    ScreenBlit() = default;
    bool build();

    unsigned program_ = 0, buffer_ = 0;
    int position_ = -1, sampler_ = -1;
};

}  // namespace eng
