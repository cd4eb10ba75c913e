#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace eng {

ActionManager& ActionManager::instance() {
    return Engine::current().actions();
}

void ActionManager::markRemoved(Running& r) {
    r.removed = true;
    r.action->requestStop();
}

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || !target) return;
    action->startWithTarget(target);
    // Timers fire at the end time of the frame: an action they start takes its instant steps in
    // this frame but counts its time from the next one. Actions started by an action's call-back
    // begin with the next frame.
    running_.push_back(
        {std::move(action), target, false, updating_, Scheduler::instance().isUpdating()});
}

void ActionManager::removeAction(Action* action) {
    for (auto& r : running_)
        if (r.action.get() == action) markRemoved(r);
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    // Like the classic engines: the first running action with the tag.
    for (auto& r : running_) {
        if (!r.removed && r.target == target && r.action->getTag() == tag) {
            markRemoved(r);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    for (auto& r : running_)
        if (r.target == target) markRemoved(r);
}

void ActionManager::finishAllActionsFromTarget(const Node* target) {
    std::vector<std::shared_ptr<Action>> own;
    for (const auto& r : running_)
        if (!r.removed && r.target == target) own.push_back(r.action);
    for (const auto& action : own) {
        // A call-back of an earlier one may have stopped it.
        auto it = std::find_if(running_.begin(), running_.end(),
                               [&](const Running& r) { return r.action == action; });
        if (it == running_.end() || it->removed) continue;
        // What is left of an action is at most its whole length; a step that long ends it. An
        // endless one gets a moment only, so it cannot loop for ever here.
        action->step(action->getDuration() + 1.0);
        if (!action->isDone()) continue;
        for (auto& r : running_)
            if (r.action == action) r.removed = true;
    }
}

int ActionManager::numberOfRunningActions(const Node* target) const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), [&](const Running& r) {
        return !r.removed && r.target == target;
    }));
}

int ActionManager::numberOfRunningActionsByTag(const Node* target, int tag) const {
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), [&](const Running& r) {
        return !r.removed && r.target == target && r.action->getTag() == tag;
    }));
}

size_t ActionManager::totalActions() const {
    return std::count_if(running_.begin(), running_.end(),
                         [](const Running& r) { return !r.removed; });
}

void ActionManager::update(double dt) {
    updating_ = true;
    for (size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].removed || running_[i].fresh) continue;
        if (!running_[i].target->isRunning()) continue;
        // The step may start or stop actions (call-backs): hold this one and re-index after.
        std::shared_ptr<Action> action = running_[i].action;
        double stepDt = running_[i].startsAtFrameEnd ? 0 : dt;
        running_[i].startsAtFrameEnd = false;
        action->step(stepDt);
        if (action->isDone()) {
            for (auto& r : running_)
                if (r.action == action) r.removed = true;
        }
    }
    updating_ = false;
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) { return r.removed; }),
                   running_.end());
    for (auto& r : running_) r.fresh = false;
}

void ActionManager::clear() {
    if (updating_) {
        for (auto& r : running_) markRemoved(r);
    } else {
        running_.clear();
    }
}

}  // namespace eng
