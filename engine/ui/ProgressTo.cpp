/*
 * Moves a ProgressTimer's percentage from its value at the start to a target value; other nodes
 * are left alone.
 */
#include "engine/ui/ProgressTo.h"

#include "engine/ui/ProgressTimer.h"

namespace eng {

std::shared_ptr<ProgressTo> ProgressTo::create(float duration, float percentage) {
    return std::make_shared<ProgressTo>(duration, percentage);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.25 gives 35.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_))
        timer->setPercentage(from_ + (to_ - from_) * t);
}

}  // namespace eng
