#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Runs every node's actions once a frame, in the order they were started. Actions of a node that
// is not running wait until it is.
class ActionManager {
  public:
    static ActionManager& instance();
    void addAction(std::shared_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    // Jumps the target's running actions to their ends at once, call-backs included, in the
    // order they were started. Endless ones (repeat forever) keep running.
    void finishAllActionsFromTarget(const Node* target);
    int numberOfRunningActions(const Node* target) const;
    int numberOfRunningActionsByTag(const Node* target, int tag) const;
    void update(double dt);
    void clear();
    size_t totalActions() const;

  private:
    struct Running {
        std::shared_ptr<Action> action;
        Node* target;
        bool removed = false;
        bool fresh = false;
        // Started by a timer of this frame: its first step is zero long.
        bool startsAtFrameEnd = false;
    };
    static void markRemoved(Running& r);
    std::vector<Running> running_;
    bool updating_ = false;
};

}  // namespace eng
