#pragma once

#include <memory>

#include "engine/Action.h"

namespace eng {

// Plays an interval action with a bouncing arrival: overshoots nothing, lands with three bounces.
class EaseBounceOut : public ActionInterval {
  public:
    static std::shared_ptr<EaseBounceOut> create(std::shared_ptr<ActionInterval> inner);
    explicit EaseBounceOut(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override;
    static float bounce(float t);

  private:
    std::shared_ptr<ActionInterval> inner_;
};

}  // namespace eng
