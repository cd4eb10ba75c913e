#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"

namespace eng {

class Texture;

// Pictures shown one after the other, each for the same time.
class Animation {
  public:
    static std::shared_ptr<Animation> create();
    // Missing files are skipped (and logged by the texture cache).
    void addSpriteFrameWithFile(const std::string& file);
    void addFrame(std::shared_ptr<Texture> texture);
    void setDelayPerUnit(float seconds) { delay_ = seconds; }
    float getDelayPerUnit() const { return delay_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    unsigned getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    const std::vector<std::shared_ptr<Texture>>& frames() const { return frames_; }
    float getDuration() const { return delay_ * frames_.size() * loops_; }

  private:
    std::vector<std::shared_ptr<Texture>> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
    bool restore_ = false;
};

// Plays an animation on a sprite.
class Animate : public ActionInterval {
  public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    explicit Animate(std::shared_ptr<Animation> animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::shared_ptr<Action> clone() const override { return create(animation_); }

  private:
    std::shared_ptr<Animation> animation_;
    std::shared_ptr<Texture> original_;
    int shown_ = -1;
};

}  // namespace eng
