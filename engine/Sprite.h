#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {

class Texture;

// GL blend factors, as numbers so that nothing here needs GL headers.
struct BlendFunc {
    unsigned src = 1;      // GL_ONE: textures are premultiplied
    unsigned dst = 0x303;  // GL_ONE_MINUS_SRC_ALPHA
    static constexpr unsigned kZero = 0, kOne = 1, kSrcAlpha = 0x302, kOneMinusSrcAlpha = 0x303;
    constexpr bool operator==(const BlendFunc&) const = default;
};

struct ColorMask {
    bool r = true, g = true, b = true, a = true;
    constexpr bool operator==(const ColorMask&) const = default;
};

// A picture on screen. Its content size is the picture's size (or the part of it shown).
class Sprite : public Node {
  public:
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture);
    Sprite();
    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(std::shared_ptr<Texture> texture);

    // Changes the picture; the content size follows it. A missing file keeps the old picture.
    bool setTexture(const std::string& file);
    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& getTexture() const { return texture_; }
    const std::string& getFileName() const { return file_; }
    // Part of the texture shown, in texture pixels (origin top-left, as images are stored).
    void setTextureRect(const Rect& r);
    const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedY() const { return flippedY_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }
    void setColorMask(ColorMask m) { mask_ = m; }
    ColorMask getColorMask() const { return mask_; }

    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override { return file_; }

  private:
    std::shared_ptr<Texture> texture_;
    std::string file_;
    Rect textureRect_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
    ColorMask mask_;
};

}  // namespace eng
