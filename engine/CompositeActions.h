/*
 * Declares four actions that contain other actions and so can be nested in one another. Each holds
 * its children by shared pointer, drives them through startWithTarget() and step(), and clones
 * them along with itself. Use create(): it drops or refuses null children, which the methods would
 * call without a check. One object holds the progress of one run, so playing it on two targets at
 * once needs a clone.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/Action.h"

namespace eng {

// Steps one after the other; time left over by a finished step carries into the next, and instant
// steps run in the frame in which they are reached.
class Sequence : public Action {
  public:
    static std::shared_ptr<Sequence> create(std::vector<std::shared_ptr<Action>> steps);
    static std::shared_ptr<Sequence> create(std::initializer_list<std::shared_ptr<Action>> steps) {
        // The explicit vector selects the other overload; passing the list itself would call this
        // one again without end.
        return create(std::vector<std::shared_ptr<Action>>(steps));
    }
    explicit Sequence(std::vector<std::shared_ptr<Action>> steps);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void requestStop() override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return duration_; }
    std::shared_ptr<Action> clone() const override;

  private:
    std::vector<std::shared_ptr<Action>> steps_;
    // The step now running; valid as an index only while done_ is false.
    size_t index_ = 0;
    // Sum of the steps' durations, fixed at construction; a RepeatForever among them adds 0.
    double duration_ = 0;
    bool done_ = false;
};

// All at once; done when the longest is.
class Spawn : public Action {
  public:
    static std::shared_ptr<Spawn> create(std::vector<std::shared_ptr<Action>> parts);
    static std::shared_ptr<Spawn> create(std::initializer_list<std::shared_ptr<Action>> parts) {
        return create(std::vector<std::shared_ptr<Action>>(parts));
    }
    explicit Spawn(std::vector<std::shared_ptr<Action>> parts);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void requestStop() override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return duration_; }
    std::shared_ptr<Action> clone() const override;

  private:
    std::vector<std::shared_ptr<Action>> parts_;
    double duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

// Plays the inner action times_ times in a row by restarting the same object, with leftover time
// carried into the next round.
class Repeat : public Action {
  public:
    static std::shared_ptr<Repeat> create(std::shared_ptr<Action> inner, unsigned times);
    Repeat(std::shared_ptr<Action> inner, unsigned times)
        : inner_(std::move(inner)), times_(times) {}
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void requestStop() override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return inner_->getDuration() * times_; }
    std::shared_ptr<Action> clone() const override { return create(inner_->clone(), times_); }

  private:
    std::shared_ptr<Action> inner_;
    unsigned times_;
    unsigned count_ = 0;
    bool done_ = false;
};

// Restarts the inner action until it is stopped. step() never reports leftover time, so a Sequence
// that reaches this action goes no further.
class RepeatForever : public Action {
  public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<Action> inner);
    explicit RepeatForever(std::shared_ptr<Action> inner) : inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void requestStop() override;
    bool isDone() const override { return false; }
    double getDuration() const override { return 0; }
    std::shared_ptr<Action> clone() const override { return create(inner_->clone()); }

  private:
    std::shared_ptr<Action> inner_;
};

}  // namespace eng
