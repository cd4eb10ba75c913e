#include "engine/Action.h"

namespace eng {
namespace {
// Frames are 1/60 s sums in floating point; count a step as finished when it is within this.
constexpr double kEpsilon = 1e-6;
}  // namespace

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

double ActionInterval::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (duration_ <= kEpsilon || elapsed_ >= duration_ - kEpsilon) {
        update(1.0f);
        done_ = true;
        double left = elapsed_ - duration_;
        return left > 0 ? left : 0;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

double ActionInstant::step(double dt) {
    if (!done_) {
        done_ = true;
        perform();
    }
    return dt;
}

}  // namespace eng
