#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Touch.h"

namespace eng {

class Node;

class EventListener {
  public:
    virtual ~EventListener() = default;
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

  private:
    bool enabled_ = true;
};

// Sees every touch of a phase at once. Never consumes a touch.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    using Handler = std::function<void(const std::vector<Touch*>&)>;
    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

// One touch at a time, for controls (menus, buttons, scroll views). A listener that returns true
// from onTouchBegan claims the touch and receives its moves and end; with swallowTouches the touch
// then reaches no other listener.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved, onTouchEnded, onTouchCancelled;
    bool swallowTouches = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    std::function<void(KeyCode)> onKeyPressed, onKeyReleased;
    // The key reaches no listener below this one (a modal pop-up's).
    bool swallowKeys = false;
};

}  // namespace eng
