#pragma once

#include <memory>
#include <string>

#include "engine/Node.h"

namespace eng {

class Sprite;

// Shows part of a sprite's picture as a progress bar. The bar grows from its midpoint (0..1 in
// each direction: (0, y) fills from the left, (1, y) from the right, 0.5 from the centre out);
// the change rate says which directions the percentage drives (1) and which stay full (0).
class ProgressTimer : public Node {
  public:
    enum class Type { Bar };

    // Null without a sprite. The content size is the sprite's.
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    ProgressTimer();
    bool initWithSprite(std::shared_ptr<Sprite> sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // Each coordinate is kept within 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return changeRate_; }
    // Kept within 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The part of the content rectangle drawn, in content coordinates (origin bottom-left).
    Rect filledRect() const;

    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;
    std::string describeContent() const override;

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    float percentage_ = 0;
};

}  // namespace eng
