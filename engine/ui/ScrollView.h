#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class EventListenerTouchOneByOne;
class Texture;
class Touch;

// A clipped window onto a larger inner container that the finger drags along one direction.
// Its content size is the visible size of the window; children added to it go to the inner
// container, whose position is the scroll offset (0 = left or bottom edge shown).
//
// Buttons and menus inside the view take their touches without swallowing them and tell the view
// (followPress), so the view sees the same touch: once it has moved more than kDragThreshold
// along the direction, the view scrolls and cancels those presses, and nothing clicks.
class ScrollView : public Node {
  public:
    enum class Direction { Vertical, Horizontal };
    static constexpr float kDragThreshold = 10;  // world pixels
    static constexpr float kBounceSeconds = 0.3f;

    static std::shared_ptr<ScrollView> create();
    ScrollView();
    bool init() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    // The visible size. The inner container is kept at least this large.
    void setContentSize(Size s) override;
    // Grows to the visible size if smaller. A vertical view keeps its top edge where it was.
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    Vec2 getInnerContainerPosition() const;
    // Placed as given, even out of bounds.
    void setInnerContainerPosition(Vec2 p);
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    // With bounce the finger may pull the container past its ends; it springs back on release.
    // Without, it stops at them.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    // Touch off: the view does not scroll, its children still take touches.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Disabled: neither the view nor any control inside it takes touches.
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    bool isDragging() const { return dragging_; }

    // The children of the view are those of its inner container.
    void addChild(std::shared_ptr<Node> child) { inner_->addChild(std::move(child)); }
    void addChild(std::shared_ptr<Node> child, int z) { inner_->addChild(std::move(child), z); }
    void addChild(std::shared_ptr<Node> child, int z, int tag) {
        inner_->addChild(std::move(child), z, tag);
    }
    void addChild(std::shared_ptr<Node> child, int z, const std::string& name) {
        inner_->addChild(std::move(child), z, name);
    }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return inner_->getChildren(); }
    Node* getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(inner_->getChildByTag(tag));
    }
    Node* getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
    void removeChild(Node* child, bool cleanup = true) { inner_->removeChild(child, cleanup); }
    void removeChildByTag(int tag, bool cleanup = true) { inner_->removeChildByTag(tag, cleanup); }
    void removeAllChildren(bool cleanup = true) { inner_->removeAllChildren(cleanup); }

    // Called by a control inside a view when it takes a touch. When the nearest enclosing view
    // follows touches, it remembers `cancel` and calls it if this touch becomes a drag, and the
    // answer is true: the control must then leave the touch unswallowed for the view to see it.
    static bool followPress(Node& control, const Touch& touch, std::function<void()> cancel);

    void onEnter() override;
    void onExit() override;
    bool drawsOwnChildren() const override { return true; }
    void draw(Renderer& renderer, const Affine& toWorld, float opacity) override;

  private:
    struct FollowedPress {
        int touchId;
        std::weak_ptr<Node> control;
        std::function<void()> cancel;
    };

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void endTouch(int touchId);
    void addFollowedPress(int touchId, Node& control, std::function<void()> cancel);
    void cancelFollowedPresses(int touchId);

    // Lowest allowed position (each coordinate <= 0); the highest is (0, 0).
    Vec2 lowestPosition() const;
    Vec2 clampToBounds(Vec2 p) const;
    Vec2 alongDirection(Vec2 v) const;
    Vec2 dragTarget(Vec2 offset) const;
    void springBack();
    void stopSpring();
    void drawScrollBar(Renderer& renderer, const Affine& toWorld, float opacity) const;

    std::shared_ptr<Node> inner_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    std::vector<FollowedPress> followed_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool scrollBar_ = true;
    bool touchEnabled_ = true;
    bool enabled_ = true;

    bool tracking_ = false;
    int trackedId_ = -1;
    bool dragging_ = false;
    Vec2 pressPosition_;  // of the inner container when the touch began
    Vec2 springFrom_, springTo_;
    float springElapsed_ = 0;
};

}  // namespace eng
