/*
 * Actions that change one property of a node over a duration (position, scale, rotation or
 * opacity), or just let time pass. The constructor stores the goal; startWithTarget() then reads
 * the start value from the node, and update(t) sets the value for the fraction t of the way, with
 * 1 as the end. An action must therefore be started before it is updated, and one made long before
 * still begins from the node's state at its start. clone() hands goal and duration to create()
 * again and leaves the start values behind.
 */
#pragma once

#include <memory>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace eng {

class MoveTo : public ActionInterval {
  public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 to);
    MoveTo(float duration, Vec2 to) : ActionInterval(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), to_); }

  protected:
    Vec2 to_, from_;
};

// Moves by an offset from wherever the node is at the start, so running it again moves the node
// further, unlike MoveTo.
class MoveBy : public ActionInterval {
  public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), delta_); }

  private:
    Vec2 delta_, from_;
};

// Hops to a point: `jumps` arcs of the given height, ending exactly at the point.
class JumpTo : public ActionInterval {
  public:
    static std::shared_ptr<JumpTo> create(float duration, Vec2 to, float height, int jumps);
    JumpTo(float duration, Vec2 to, float height, int jumps)
        : ActionInterval(duration), to_(to), height_(height), jumps_(jumps) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override {
        return create(float(duration_), to_, height_, jumps_);
    }

  private:
    Vec2 to_, from_;
    float height_;
    // How many arcs fit in the duration, each taking an equal share of it; 0 gives a straight move
    // without a hop.
    int jumps_;
};

class ScaleTo : public ActionInterval {
  public:
    // Uses the one factor for both axes, even when the node's present scales differ.
    static std::shared_ptr<ScaleTo> create(float duration, float scale);
    static std::shared_ptr<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), toX_(sx), toY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), toX_, toY_); }

  private:
    // The start values of 1 are placeholders until startWithTarget() reads the node's own.
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

// Turns to an angle the short way round (degrees, clockwise).
class RotateTo : public ActionInterval {
  public:
    static std::shared_ptr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : ActionInterval(duration), to_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), to_); }

  private:
    // from_ is the start angle without whole turns, and diff_ the signed turn from there. The end
    // is from_ + diff_, which may differ from to_ by a full turn.
    float to_, from_ = 0, diff_ = 0;
};

// Turns by a relative angle; the sign picks the direction, positive being clockwise as for a
// node's rotation.
class RotateBy : public ActionInterval {
  public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : ActionInterval(duration), by_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), by_); }

  private:
    float by_, from_ = 0;
};

// Fades from the node's opacity at the start to a goal between 0 and 255.
class FadeTo : public ActionInterval {
  public:
    static std::shared_ptr<FadeTo> create(float duration, unsigned char opacity);
    FadeTo(float duration, unsigned char opacity) : ActionInterval(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::shared_ptr<Action> clone() const override { return create(float(duration_), to_); }

  private:
    unsigned char to_, from_ = 255;
};

// Only a named way to make a FadeTo: create() returns a plain FadeTo, so a cast to FadeIn will not
// find it. The fade starts at the present opacity, so a node already at 255 shows no change; set
// it to 0 first.
class FadeIn : public FadeTo {
  public:
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 255); }
};

// Like FadeIn, yields a plain FadeTo. The node ends at opacity 0 but keeps its visible flag and
// its place in the tree.
class FadeOut : public FadeTo {
  public:
    static std::shared_ptr<FadeTo> create(float duration) { return FadeTo::create(duration, 0); }
};

class DelayTime : public ActionInterval {
  public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    // Nothing to set on the node: only the duration matters, for instance to hold up the next step
    // of a sequence.
    void update(float) override {}
    std::shared_ptr<Action> clone() const override { return create(float(duration_)); }
};

}  // namespace eng
