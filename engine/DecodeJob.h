#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace eng {

// One picture to decode off the main thread: its encoded bytes in, premultiplied RGBA out.
// Whoever gets to it first decodes it: a worker of the DecodeQueue, or the main thread when it
// needs the pixels before any worker has started.
class DecodeJob {
  public:
    explicit DecodeJob(std::vector<unsigned char> encoded);
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;

    // Decodes unless another thread has taken the job; false when it had.
    bool run();
    bool finished() const { return state_.load(std::memory_order_acquire) == kDone; }
    // The pixels (empty when the bytes are no picture), waiting for the decode or doing it here.
    // Hands them over: a second call gets nothing.
    std::vector<unsigned char> take();
    // Every pixel fully opaque (known once finished): whatever such a picture covers is hidden.
    bool opaque() const { return opaque_; }
    static bool allOpaque(const std::vector<unsigned char>& rgba);

  private:
    enum State { kQueued, kRunning, kDone };

    std::atomic<int> state_{kQueued};
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<unsigned char> encoded_;
    std::vector<unsigned char> rgba_;
    bool opaque_ = false;
};

}  // namespace eng
