#pragma once

#include <memory>
#include <string>

namespace eng {

// The one shader everything is drawn with: a textured, coloured vertex in pixels, mapped to the
// target by a scale and an offset. The fragment is the premultiplied texel times the colour.
class QuadProgram {
  public:
    // Null (with the compiler's log in `error`) when the shaders do not build.
    static std::unique_ptr<QuadProgram> create(std::string* error = nullptr);
    ~QuadProgram();
    QuadProgram(const QuadProgram&) = delete;
    QuadProgram& operator=(const QuadProgram&) = delete;

    void use() const;
    // Pixels (0..w, 0..h) to the whole target; flipY puts y = h on the target's first row.
    void setTarget(int w, int h, bool flipY) const;
    unsigned positionAttribute() const { return position_; }
    unsigned uvAttribute() const { return uv_; }
    unsigned colorAttribute() const { return color_; }

  private:
    QuadProgram() = default;
    bool build(std::string* error);

    unsigned program_ = 0;
    unsigned position_ = 0, uv_ = 0, color_ = 0;
    int projection_ = -1, sampler_ = -1;
};

}  // namespace eng
