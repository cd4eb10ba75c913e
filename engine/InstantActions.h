/*
 * Actions that do their work in a single step: each puts it in perform(), which changes the target
 * node or calls a function. create() wraps a new object in a shared_ptr, and clone() goes through
 * the same create() with the stored arguments, so a copy carries the settings and nothing of the
 * original's target.
 */
#pragma once

#include <functional>
#include <memory>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace eng {

class Show : public ActionInstant {
  public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void perform() override;
    std::shared_ptr<Action> clone() const override { return create(); }
};

class Hide : public ActionInstant {
  public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void perform() override;
    std::shared_ptr<Action> clone() const override { return create(); }
};

// Mirrors a sprite left to right (does nothing on other nodes).
class FlipX : public ActionInstant {
  public:
    static std::shared_ptr<FlipX> create(bool flipped) { return std::make_shared<FlipX>(flipped); }
    explicit FlipX(bool flipped) : flipped_(flipped) {}
    void perform() override;
    std::shared_ptr<Action> clone() const override { return create(flipped_); }

  private:
    // The state to set, not a toggle: performing the action twice leaves the sprite as it was
    // after the first time.
    bool flipped_;
};

class Place : public ActionInstant {
  public:
    static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    explicit Place(Vec2 p) : position_(p) {}
    void perform() override;
    std::shared_ptr<Action> clone() const override { return create(position_); }

  private:
    Vec2 position_;
};

// Removes its target from the parent, with clean-up.
class RemoveSelf : public ActionInstant {
  public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    void perform() override;
    std::shared_ptr<Action> clone() const override { return create(); }
};

// Runs a function as a step among other actions. An empty function is accepted and does nothing.
class CallFunc : public ActionInstant {
  public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void perform() override;
    // Copies the function with its captured values; captured pointers still lead to the same
    // objects, which must outlive the clone too.
    std::shared_ptr<Action> clone() const override { return create(fn_); }

  private:
    std::function<void()> fn_;
};

}  // namespace eng
