#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace eng {

// What a decode gives: premultiplied RGBA (empty when the bytes are no picture), whether every
// pixel is the same and whether every pixel is opaque, found on the worker so that the main
// thread need not look.
struct DecodedPicture {
    std::vector<unsigned char> rgba;
    bool oneColour = false;
    bool opaque = false;
};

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
    // The picture, waiting for the decode or doing it here. Hands it over: a second call gets
    // no pixels.
    DecodedPicture take();

  private:
    enum State { kQueued, kRunning, kDone };

    std::atomic<int> state_{kQueued};
    std::mutex mutex_;
    std::condition_variable done_;
    std::vector<unsigned char> encoded_;
    DecodedPicture decoded_;
};

}  // namespace eng
