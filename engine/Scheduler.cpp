/*
 * Keeps callbacks by target and key and fires them from update, per-frame ones before the rest.
 * Removal during an update only marks an entry, and the sweep at its end erases it, so callbacks
 * may schedule and unschedule freely.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace eng {
namespace {
// Slack for rounding, so a timer a hair short of due does not slip a whole frame.
constexpr double kEpsilon = 1e-7;
}

Scheduler& Scheduler::instance() {
    return Engine::current().scheduler();
}

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& e : entries_)
        if (!e->removed && e->target == target && e->key == key) return e.get();
    return nullptr;
}

const Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (auto& e : entries_)
        if (!e->removed && e->target == target && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::schedule(const Node* target, const std::string& key, Callback callback,
                         const ScheduleTiming& timing) {
    if (Entry* old = find(target, key)) old->removed = true;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->callback = std::move(callback);
    e->interval = std::max(0.0f, timing.interval);
    // Without a delay the first firing comes after one full interval.
    e->untilNext = timing.delay > 0 ? timing.delay : e->interval;
    // Repeats come on top of the first firing: a repeat of 2 fires three times. Counted down only
    // when `limited`.
    e->firesLeft = timing.repeat + 1;
    e->limited = timing.limited;
    e->perFrame = timing.perFrame;
    // An entry added by a callback during an update waits for the next one.
    e->fresh = updating_;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) e->removed = true;
}

// Entries hold a bare pointer that update asks isRunning(), so a node's entries must be marked
// here before it goes.
void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->removed = true;
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->removed; });
}

void Scheduler::clear() {
    if (updating_) {
        for (auto& e : entries_) e->removed = true;
    } else {
        entries_.clear();
    }
}

void Scheduler::runEntry(Entry& e, double dt) {
    // Copy the callback: it may unschedule (and so replace) itself while it runs.
    if (e.interval <= 0 && e.untilNext <= 0) {
        Callback cb = e.callback;
        if (e.limited && --e.firesLeft == 0) e.removed = true;
        cb(static_cast<float>(dt));
        return;
    }
    e.untilNext -= dt;
    // Catches up on a long frame: with interval 0.5 and dt 1.2, untilNext goes 0.5, -0.7, -0.2,
    // 0.3, firing twice with a step of 0.5 each.
    while (!e.removed && e.untilNext <= kEpsilon) {
        Callback cb = e.callback;
        // Marked before the call, so during its last firing the key already counts as free.
        if (e.limited && --e.firesLeft == 0) e.removed = true;
        double step = e.interval > 0 ? e.interval : dt;
        cb(static_cast<float>(step));
        if (e.interval <= 0) {
            e.untilNext = 0;  // from now on every frame
            break;
        }
        e.untilNext += e.interval;
    }
}

void Scheduler::update(double dt) {
    updating_ = true;
    for (int pass = 0; pass < 2; ++pass) {
        bool wantPerFrame = pass == 0;
        // By index, as a callback may grow the vector; the entry itself stays put behind its
        // unique_ptr.
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = *entries_[i];
            if (e.removed || e.fresh) continue;
            bool perFrameGroup = e.perFrame || (e.interval <= 0 && !e.limited);
            if (perFrameGroup != wantPerFrame) continue;
            // A target that is not running gets no time taken off, so its timers pause.
            if (e.target && !e.target->isRunning()) continue;
            runEntry(e, dt);
        }
    }
    updating_ = false;
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](auto& e) { return e->removed; }),
        entries_.end());
    for (auto& e : entries_) e->fresh = false;
}

}  // namespace eng
