#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

// When a scheduled callback fires.
struct ScheduleTiming {
    float interval = 0;  // 0: every frame
    unsigned repeat = 0;
    float delay = 0;
    bool limited = false;   // fire repeat+1 times (repeat 0 with a delay = once)
    bool perFrame = false;  // the node's update(): it runs before other callbacks
};

// Per-frame updates and timers. Per-frame callbacks run first, then interval timers. An interval
// timer catches up: it fires once for every whole interval that has passed, so a 0.01 s timer
// fires 1000 times in 10 s of clock whatever the frame rate. Callbacks of a node that is not
// running (not in the running scene) wait; a node's callbacks end with it.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static Scheduler& instance();

    void schedule(const Node* target, const std::string& key, Callback callback,
                  const ScheduleTiming& timing = {});
    // Convenience for engine services that belong to no node.
    void scheduleOnce(const std::string& key, Callback callback, float delay) {
        schedule(nullptr, key, std::move(callback), {.delay = delay, .limited = true});
    }
    void unschedule(const Node* target, const std::string& key);
    void unscheduleAllForTarget(const Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void update(double dt);
    // True while timers run: actions they start begin with the next frame.
    bool isUpdating() const { return updating_; }
    void clear();
    size_t count() const;

  private:
    struct Entry {
        const Node* target;
        std::string key;
        Callback callback;
        double interval;
        double untilNext;
        unsigned firesLeft;  // only when limited
        bool limited;
        bool perFrame;
        bool removed = false;
        bool fresh = true;  // added during this update: starts next frame
    };
    void runEntry(Entry& e, double dt);
    Entry* find(const Node* target, const std::string& key);
    const Entry* find(const Node* target, const std::string& key) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
};

}  // namespace eng
