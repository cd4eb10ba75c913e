#pragma once

#include <memory>

#include "engine/Scene.h"

namespace eng {

// Shows the way from the running scene to the next one. Both scenes run while it lasts; the old one
// is released when it ends. Touches and keys are held back meanwhile.
class TransitionScene : public Scene {
  public:
    enum class Kind { Fade, MoveInFromTop };
    TransitionScene(Kind kind, float duration, std::shared_ptr<Scene> in);
    bool isTransition() const override { return true; }
    Kind kind() const { return kind_; }
    float duration() const { return duration_; }
    // 0..1.
    float progress() const;
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    std::shared_ptr<Scene> takeInScene() { return in_; }

    // Driven by the director.
    void begin(std::shared_ptr<Scene> out);
    void advance(double dt) { elapsed_ += dt; }
    bool finished() const;
    void end();

  private:
    Kind kind_;
    float duration_;
    double elapsed_ = 0;
    std::shared_ptr<Scene> in_, out_;
};

// A fade through black: the old scene darkens to black, then the new one appears.
class TransitionFade {
  public:
    static std::shared_ptr<TransitionScene> create(float duration, std::shared_ptr<Scene> scene);
};

// The new scene slides in from the top over the old one.
class TransitionMoveInT {
  public:
    static std::shared_ptr<TransitionScene> create(float duration, std::shared_ptr<Scene> scene);
};

}  // namespace eng
