/*
 * Routes touches and keys to listeners bound to nodes, topmost drawn node first. A touch goes to
 * the one-by-one listeners, which claim it by returning true from onTouchBegan, and then, unless a
 * claimer swallowed it, to the all-at-once listeners. The Touch, its claims and its swallow flag
 * are kept by id until it ends or is cancelled. Handlers may remove listeners or change the scene
 * during a dispatch, so the loops walk copies and check that a listener is still bound before
 * calling it.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace eng {

EventDispatcher& EventDispatcher::instance() {
    return Engine::current().events();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(std::shared_ptr<EventListener> l,
                                                             Node* node) {
    // A null listener or node is ignored, so the other methods can use a binding's listener
    // unchecked.
    if (l && node) bindings_.push_back({std::move(l), node});
}

void EventDispatcher::removeEventListener(const EventListener* listener) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.listener.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    std::erase_if(bindings_, [&](const Binding& b) { return b.node == node; });
}

// Leaves root_ and enabled_ as they are; Director::reset() sets both after this call.
void EventDispatcher::clear() {
    bindings_.clear();
    touches_.clear();
    claims_.clear();
    swallowedTouches_.clear();
}

bool EventDispatcher::hasEnabledTouchListener(const Node* node) const {
    return std::any_of(bindings_.begin(), bindings_.end(), [node](const Binding& b) {
        return b.node == node && b.listener->isEnabled() &&
               (dynamic_cast<const EventListenerTouchAllAtOnce*>(b.listener.get()) ||
                dynamic_cast<const EventListenerTouchOneByOne*>(b.listener.get()));
    });
}

void EventDispatcher::setRoot(Node* root) {
    // A new root forgets the touches under way: dispatchTouch() then finds no entry for their
    // moves and ends and drops them. Setting the same root again keeps them.
    if (root != root_) {
        touches_.clear();
        claims_.clear();
        swallowedTouches_.clear();
    }
    root_ = root;
}

bool EventDispatcher::inRunningTree(const Node* node) {
    return node && node->isRunning();
}

bool EventDispatcher::isBound(const std::shared_ptr<EventListener>& listener) const {
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [&](const Binding& b) { return b.listener == listener; });
}

std::vector<EventDispatcher::Binding> EventDispatcher::orderedBindings() const {
    // Drawing order: children with negative z, the node, then the rest. Topmost comes last there,
    // so the dispatch order is its reverse.
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    // Numbers the nodes from the back to the front. A parent with children A at z -1 and B at z 1
    // gives A 0, the parent 1 and B 2, so B hears first. The split needs sortedChildren() to put
    // the negative z values first.
    std::function<void(Node*)> visit = [&](Node* n) {
        auto kids = n->sortedChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) visit(kids[i]);
        rank[n] = next++;
        for (; i < kids.size(); ++i) visit(kids[i]);
    };
    if (root_) visit(root_);
    std::vector<Binding> out;
    for (auto& b : bindings_)
        if (b.listener->isEnabled() && rank.count(b.node) && inRunningTree(b.node))
            out.push_back(b);
    // Stable, so listeners on the same node keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [&](const Binding& a, const Binding& b) {
        return rank[a.node] > rank[b.node];
    });
    return out;
}

void EventDispatcher::deliverToControls(TouchPhase phase, Touch* touch,
                                        const std::vector<Binding>& order, bool& swallowed) {
    if (phase == TouchPhase::Began) {
        auto& claimed = claims_[touch->getId()];
        for (auto& b : order) {
            auto* l = dynamic_cast<EventListenerTouchOneByOne*>(b.listener.get());
            // A listener without onTouchBegan cannot claim, so it gets no moves or end either.
            if (!l || !l->onTouchBegan || !isBound(b.listener)) continue;
            if (l->onTouchBegan(touch)) {
                claimed.push_back(b.listener);
                // A claim without swallowing lets the controls further down claim the same touch
                // too.
                if (l->swallowTouches) {
                    swallowed = true;
                    break;
                }
            }
        }
        swallowedTouches_[touch->getId()] = swallowed;
        return;
    }
    // Later phases follow what was decided at the beginning and do not use the order: a claimer
    // disabled since then still hears the rest of its touch.
    swallowed = swallowedTouches_[touch->getId()];
    // A copy, because a handler that changes the root or clears the dispatcher empties claims_
    // during the loop.
    auto claimed = claims_[touch->getId()];
    for (auto& w : claimed) {
        // A claim does not keep its listener alive; once that is gone, lock() gives null and the
        // cast passes the null on.
        auto sp = w.lock();
        auto* l = dynamic_cast<EventListenerTouchOneByOne*>(sp.get());
        if (!l) continue;
        // A removed control must not hear the rest of its touch.
        if (!isBound(sp)) continue;
        if (phase == TouchPhase::Moved && l->onTouchMoved) l->onTouchMoved(touch);
        if (phase == TouchPhase::Ended && l->onTouchEnded) l->onTouchEnded(touch);
        if (phase == TouchPhase::Cancelled && l->onTouchCancelled) l->onTouchCancelled(touch);
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 location) {
    // A touch that begins while input is off never reaches anyone, not even with its end.
    if (phase == TouchPhase::Began && !enabled_) {
        // An earlier touch left under this id would let the moves and end of this one pass the
        // check below.
        touches_.erase(id);
        return;
    }
    if (phase == TouchPhase::Began) {
        touches_[id] = std::make_shared<Touch>(id, location);
        claims_[id].clear();
    } else if (!touches_.count(id)) {
        return;  // a move or end without a beginning (the touch began before a scene change)
    } else {
        touches_[id]->moveTo(location);
    }
    // Hold the touch: a handler may replace the scene and clear the dispatcher.
    std::shared_ptr<Touch> touch = touches_[id];
    bool finished = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

    // With input switched off in mid-touch, the position still follows and the end still clears
    // the entries, but no handler is called.
    if (enabled_) {
        auto order = orderedBindings();
        bool swallowed = false;
        deliverToControls(phase, touch.get(), order, swallowed);
        if (!swallowed) {
            std::vector<Touch*> list{touch.get()};
            for (auto& b : order) {
                auto sp = b.listener;
                auto* l = dynamic_cast<EventListenerTouchAllAtOnce*>(sp.get());
                if (!l) continue;
                // Checked again because a handler called earlier in this dispatch may have removed
                // or disabled this listener.
                if (!isBound(sp) || !l->isEnabled()) continue;
                const auto& h = phase == TouchPhase::Began   ? l->onTouchesBegan
                                : phase == TouchPhase::Moved ? l->onTouchesMoved
                                : phase == TouchPhase::Ended ? l->onTouchesEnded
                                                             : l->onTouchesCancelled;
                if (h) h(list);
            }
        }
    }
    if (finished) {
        touches_.erase(id);
        claims_.erase(id);
        swallowedTouches_.erase(id);
    }
}

void EventDispatcher::dispatchKey(bool pressed, KeyCode key) {
    if (!enabled_) return;
    auto order = orderedBindings();
    for (auto& b : order) {
        auto sp = b.listener;
        auto* l = dynamic_cast<EventListenerKeyboard*>(sp.get());
        if (!l) continue;
        if (!isBound(sp) || !l->isEnabled()) continue;
        const auto& h = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (h) h(key);
        // Applies whether or not a handler ran: a listener that swallows keys but has no
        // onKeyReleased still keeps the release from those after it.
        if (l->swallowKeys) break;
    }
}

}  // namespace eng
