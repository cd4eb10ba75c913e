/*
 * Decodes one picture a single time: the atomic state lets just one thread do the work, and take()
 * first tries to be that thread, then waits until the result is published under the mutex.
 */
#include "engine/DecodeJob.h"

#include "engine/Image.h"

namespace eng {

DecodeJob::DecodeJob(std::vector<unsigned char> encoded) : encoded_(std::move(encoded)) {}

bool DecodeJob::run() {
    int expected = kQueued;
    if (!state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel))
        return false;
    Image image;
    DecodedPicture decoded;
    if (image.initWithBytes(encoded_.data(), encoded_.size())) {
        image.premultiply();
        decoded.rgba = image.releaseRgba();
        decoded.oneColour = Image::isOneColour(decoded.rgba);
        decoded.opaque = Image::isOpaque(decoded.rgba);
    }
    std::vector<unsigned char>().swap(encoded_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        decoded_ = std::move(decoded);
        // Stored under the lock: a waiter that has just tested the state but is not yet asleep
        // would otherwise miss the notify.
        state_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
    return true;
}

DecodedPicture DecodeJob::take() {
    run();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return state_.load(std::memory_order_acquire) == kDone; });
    DecodedPicture taken = std::move(decoded_);
    decoded_ = {};
    return taken;
}

}  // namespace eng
