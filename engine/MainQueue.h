#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// Work handed to the main thread: HTTP responses and calls posted by the host's entry points.
// Any thread may post; only the main thread runs the queue (once a frame, from the director).
//
// Work belongs to the game run that was live when it was posted. A run that ends drops what it
// left undone; work posted while no run is live waits for the next run, which keeps it only
// when no run has ended before in this process (a host may call in before the first game is
// up) or when it stands for a fresh process. Everything dropped is logged by its label.
class MainQueue {
  public:
    static MainQueue& instance();

    void post(std::function<void()> work, std::string label = "queued work");
    // Runs what was queued before the call, in order. Work posted while it runs waits for the
    // next call, so a callback that posts again cannot keep a frame from ending.
    void runPending();
    size_t pending() const;
    void clear();

    // A game run starts. `freshProcess`: the run stands for a new process, so nothing posted
    // before it belongs to an ended run.
    void beginRun(bool freshProcess);
    // The run ends: what it left undone is dropped.
    void endRun();

  private:
    struct Work {
        std::function<void()> run;
        std::string label;
    };
    // Takes the queue out (to be logged and destroyed outside the lock).
    std::deque<Work> takeAll();
    static void logDropped(const std::deque<Work>& dropped, const char* why);

    mutable std::mutex mutex_;
    std::deque<Work> queue_;
    bool aRunEnded_ = false;
};

}  // namespace eng
