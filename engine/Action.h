#pragma once

#include <memory>

namespace eng {

class Node;

// An action changes its target over time. step() advances it by dt and reports the time left over
// once it has finished (>= 0), or a negative number while it still runs. Sequences hand that left
// over time to their next step, so a chain of actions keeps exact time.
class Action {
  public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) {
        target_ = target;
        stopRequested_ = false;
    }
    virtual double step(double dt) = 0;
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    virtual std::shared_ptr<Action> clone() const = 0;
    virtual double getDuration() const = 0;
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Set when the action is stopped from outside, possibly in the middle of its own step (a
    // call-back that stops its target's actions): composites stop stepping at once. They pass it
    // on to their steps, so a sequence nested in a repeat or spawn stops too.
    virtual void requestStop() { stopRequested_ = true; }
    bool stopRequested() const { return stopRequested_; }

  protected:
    Node* target_ = nullptr;
    int tag_ = -1;
    bool stopRequested_ = false;
};

// Takes `duration` seconds; update(t) receives the progress 0..1.
class ActionInterval : public Action {
  public:
    explicit ActionInterval(double duration) : duration_(duration) {}
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }
    virtual void update(float t) = 0;

  protected:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// Happens at once, in the frame in which it is reached.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        done_ = false;
    }
    double step(double dt) override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return 0; }
    virtual void perform() = 0;

  private:
    bool done_ = false;
};

}  // namespace eng
