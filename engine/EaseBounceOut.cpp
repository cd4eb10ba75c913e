/*
 * Bends the progress of a wrapped interval action so that it arrives in shrinking bounces. The
 * wrapper takes over the inner duration and drives the inner action through update() alone, never
 * through its step().
 */
#include "engine/EaseBounceOut.h"

namespace eng {

std::shared_ptr<EaseBounceOut> EaseBounceOut::create(std::shared_ptr<ActionInterval> inner) {
    return inner ? std::make_shared<EaseBounceOut>(std::move(inner)) : nullptr;
}

EaseBounceOut::EaseBounceOut(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner->getDuration()), inner_(std::move(inner)) {}

void EaseBounceOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseBounceOut::update(float t) {
    inner_->update(bounce(t));
}

std::shared_ptr<Action> EaseBounceOut::clone() const {
    return create(std::static_pointer_cast<ActionInterval>(inner_->clone()));
}

// Four parabolas that meet at 1, each dip shallower than the last. For t = 0.5 the second applies:
// 0.5 - 0.5455 = -0.0455, which gives 0.0156 + 0.75 = 0.7656.
float EaseBounceOut::bounce(float t) {
    if (t >= 1) return 1;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace eng
