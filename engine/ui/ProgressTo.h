#pragma once

#include <memory>

#include "engine/Action.h"

namespace eng {

// Runs a ProgressTimer's percentage from where it is to a value (does nothing on other nodes).
class ProgressTo : public ActionInterval {
  public:
    static std::shared_ptr<ProgressTo> create(float duration, float percentage);
    ProgressTo(float duration, float percentage) : ActionInterval(duration), to_(percentage) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), to_); }

  private:
    float to_, from_ = 0;
};

}  // namespace eng
