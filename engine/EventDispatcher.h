#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/EventListener.h"

namespace eng {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers touches and keys to listeners bound to nodes of the running scene, topmost node first
// (reverse drawing order). One-by-one listeners (controls) see a touch before all-at-once ones; a
// control that claims and swallows a touch hides it from the others. A listener goes with its node.
class EventDispatcher {
  public:
    static EventDispatcher& instance();
    void addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> listener,
                                                Node* node);
    void removeEventListener(const EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    // A new root (scene change) drops the touches in progress: they belong to the old scene.
    void setRoot(Node* root);
    // Off: nothing is delivered (a full-screen view of the host covers the game); touches begun
    // meanwhile stay unheard after it comes back on.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, int id, Vec2 location);
    void dispatchKey(bool pressed, KeyCode key);
    void clear();
    // An enabled touch listener is bound to this node (a scene's, a pop-up's, a control's).
    bool hasEnabledTouchListener(const Node* node) const;
    size_t listenerCount() const { return bindings_.size(); }

  private:
    struct Binding {
        std::shared_ptr<EventListener> listener;
        Node* node;
    };
    std::vector<Binding> orderedBindings() const;
    void deliverToControls(TouchPhase phase, Touch* touch, const std::vector<Binding>& order,
                           bool& swallowed);
    static bool inRunningTree(const Node* node);
    // False once the listener has been removed, even in the middle of a dispatch.
    bool isBound(const std::shared_ptr<EventListener>& listener) const;

    std::vector<Binding> bindings_;
    std::map<int, std::shared_ptr<Touch>> touches_;
    // Which control claimed which touch.
    std::map<int, std::vector<std::weak_ptr<EventListener>>> claims_;
    std::map<int, bool> swallowedTouches_;
    Node* root_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
