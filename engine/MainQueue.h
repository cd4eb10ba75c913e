#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace eng {

// Work handed to the main thread: HTTP responses and calls posted by the host's entry points.
// Any thread may post; only the main thread runs the queue (once a frame, from the director).
class MainQueue {
  public:
    static MainQueue& instance();

    void post(std::function<void()> work);
    // Runs what was queued before the call, in order. Work posted while it runs waits for the
    // next call, so a callback that posts again cannot keep a frame from ending.
    void runPending();
    size_t pending() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace eng
