/*
 * Runs actions made of other actions: in order, side by side, or again and again. In every step()
 * here a negative result means still busy or stopped, while zero or more means finished and is the
 * part of dt left unused, for whatever follows. startWithTarget() must come before the first
 * step(), since it resets the progress and starts the children. A stop is passed down to the
 * children, and step() looks for it after each child has run, before starting another.
 */
#include "engine/CompositeActions.h"

#include <algorithm>

namespace eng {
namespace {
// Inner actions no longer than this count as instant in RepeatForever::step().
constexpr double kEpsilon = 1e-6;

// The Sequence and Spawn constructors call each child without a check, so create() filters here
// first; the order of the rest is kept.
std::vector<std::shared_ptr<Action>> withoutNulls(std::vector<std::shared_ptr<Action>> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}

// Copies the children too, so that a clone and its original never share progress.
std::vector<std::shared_ptr<Action>> clones(const std::vector<std::shared_ptr<Action>>& v) {
    std::vector<std::shared_ptr<Action>> out;
    for (auto& a : v) out.push_back(a->clone());
    return out;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<std::shared_ptr<Action>> steps) {
    return std::make_shared<Sequence>(withoutNulls(std::move(steps)));
}

Sequence::Sequence(std::vector<std::shared_ptr<Action>> steps) : steps_(std::move(steps)) {
    for (auto& s : steps_) duration_ += s->getDuration();
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    done_ = steps_.empty();
    if (!done_) steps_[0]->startWithTarget(target);
}

double Sequence::step(double dt) {
    if (done_) return dt;
    for (;;) {
        // With steps of 0.5 and 1 second, a dt of 0.7 finishes the first with 0.2 left, and the
        // loop gives that 0.2 to the second in the same frame.
        double left = steps_[index_]->step(dt);
        if (stopRequested_) return -1;
        if (left < 0) return -1;
        if (++index_ == steps_.size()) {
            done_ = true;
            return left;
        }
        steps_[index_]->startWithTarget(target_);
        dt = left;
    }
}

void Sequence::requestStop() {
    Action::requestStop();
    for (auto& s : steps_) s->requestStop();
}

std::shared_ptr<Action> Sequence::clone() const {
    return create(clones(steps_));
}

std::shared_ptr<Spawn> Spawn::create(std::vector<std::shared_ptr<Action>> parts) {
    return std::make_shared<Spawn>(withoutNulls(std::move(parts)));
}

Spawn::Spawn(std::vector<std::shared_ptr<Action>> parts) : parts_(std::move(parts)) {
    for (auto& p : parts_) duration_ = std::max(duration_, p->getDuration());
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = parts_.empty();
    for (auto& p : parts_) p->startWithTarget(target);
}

double Spawn::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    bool all = true;
    for (auto& p : parts_) {
        // Parts that finished early are skipped while the longest still runs.
        if (!p->isDone()) p->step(dt);
        if (stopRequested_) return -1;
        all = all && p->isDone();
    }
    if (!all) return -1;
    done_ = true;
    // For parts of 1 and 2 seconds, a total of 2.1 leaves 0.1. max() keeps the result from going
    // negative, which would read as still busy.
    return std::max(0.0, elapsed_ - duration_);
}

void Spawn::requestStop() {
    Action::requestStop();
    for (auto& p : parts_) p->requestStop();
}

std::shared_ptr<Action> Spawn::clone() const {
    return create(clones(parts_));
}

std::shared_ptr<Repeat> Repeat::create(std::shared_ptr<Action> inner, unsigned times) {
    return inner ? std::make_shared<Repeat>(std::move(inner), times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    // Zero times is finished at once: step() then returns dt without stepping the inner action.
    done_ = times_ == 0;
    inner_->startWithTarget(target);
}

double Repeat::step(double dt) {
    if (done_) return dt;
    for (;;) {
        double left = inner_->step(dt);
        if (stopRequested_ || left < 0) return -1;
        if (++count_ >= times_) {
            done_ = true;
            return left;
        }
        inner_->startWithTarget(target_);
        dt = left;
    }
}

void Repeat::requestStop() {
    Action::requestStop();
    inner_->requestStop();
}

std::shared_ptr<RepeatForever> RepeatForever::create(std::shared_ptr<Action> inner) {
    return inner ? std::make_shared<RepeatForever>(std::move(inner)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

double RepeatForever::step(double dt) {
    for (;;) {
        // An inner action of 0.5 seconds given 1.2 runs twice and starts a third round with 0.2.
        double left = inner_->step(dt);
        if (stopRequested_ || left < 0) return -1;
        inner_->startWithTarget(target_);
        // A loop of instant steps runs once a frame rather than for ever.
        if (inner_->getDuration() <= kEpsilon) return -1;
        dt = left;
    }
}

void RepeatForever::requestStop() {
    Action::requestStop();
    inner_->requestStop();
}

}  // namespace eng
