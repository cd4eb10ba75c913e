/*
 * Timed changes to a node, computed from a start value and a goal. startWithTarget() calls the
 * base class first and then reads the start value, so the target must not be null there. update(t)
 * works out the value afresh from start, goal and t instead of adding to the last frame's, so
 * rounding does not pile up over the frames.
 */
#include "engine/IntervalActions.h"

#include <cmath>

#include "engine/Node.h"

namespace eng {

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    return std::make_shared<MoveTo>(d, to);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

// The end values are set as given: from + (to - from) * 1 can miss them by a rounding step.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    return std::make_shared<MoveBy>(d, delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

// Sets an absolute position from the recorded start: two of these at once on one node do not add
// up, the later update wins. There is no stop at the end, so a t of 1.1 goes past it, while MoveTo
// stays at its goal.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(from_ + delta_ * t);
}

std::shared_ptr<JumpTo> JumpTo::create(float d, Vec2 to, float height, int jumps) {
    return std::make_shared<JumpTo>(d, to, height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setPosition(to_);
        return;
    }
    Vec2 delta = to_ - from_;
    // The fraction within the current hop, which the next line turns into a parabola that is 0 at
    // both ends and peaks halfway. With height 40 and 2 jumps, t = 0.25 gives frac 0.5 and y = 40
    // * 4 * 0.25 = 40; t = 0.5 gives frac 0 and y = 0, a landing.
    float frac = std::fmod(t * jumps_, 1.0f);
    float y = height_ * 4 * frac * (1 - frac);
    target_->setPosition(from_.x + delta.x * t, from_.y + y + delta.y * t);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return std::make_shared<ScaleTo>(d, s, s);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::make_shared<ScaleTo>(d, sx, sy);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1.0f)
        target_->setScale(toX_, toY_);
    else
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
}

std::shared_ptr<RotateTo> RotateTo::create(float d, float degrees) {
    return std::make_shared<RotateTo>(d, degrees);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Drops whole turns but keeps the sign: 725 becomes 5, which looks the same.
    from_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = to_ - from_;
    // From 350 to 10 the difference is -340, which becomes 20: the node turns on to 370 instead of
    // back through 340 degrees.
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1.0f ? from_ + diff_ : from_ + diff_ * t);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float degrees) {
    return std::make_shared<RotateBy>(d, degrees);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
}

// Not wrapped to one turn, so 720 really spins twice.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(from_ + by_ * t);
}

std::shared_ptr<FadeTo> FadeTo::create(float d, unsigned char opacity) {
    return std::make_shared<FadeTo>(d, opacity);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(static_cast<unsigned char>(std::lround(from_ + (to_ - from_) * t)));
}

std::shared_ptr<DelayTime> DelayTime::create(float d) {
    return std::make_shared<DelayTime>(d);
}

}  // namespace eng
