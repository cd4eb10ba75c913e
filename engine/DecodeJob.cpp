#include "engine/DecodeJob.h"

#include "engine/Image.h"

namespace eng {

DecodeJob::DecodeJob(std::vector<unsigned char> encoded) : encoded_(std::move(encoded)) {}

bool DecodeJob::run() {
    int expected = kQueued;
    if (!state_.compare_exchange_strong(expected, kRunning, std::memory_order_acq_rel))
        return false;
    Image image;
    std::vector<unsigned char> rgba;
    if (image.initWithBytes(encoded_.data(), encoded_.size())) {
        image.premultiply();
        rgba = image.releaseRgba();
    }
    std::vector<unsigned char>().swap(encoded_);
    bool opaque = allOpaque(rgba);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rgba_ = std::move(rgba);
        opaque_ = opaque;
        state_.store(kDone, std::memory_order_release);
    }
    done_.notify_all();
    return true;
}

bool DecodeJob::allOpaque(const std::vector<unsigned char>& rgba) {
    if (rgba.empty()) return false;
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return false;
    return true;
}

std::vector<unsigned char> DecodeJob::take() {
    run();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return state_.load(std::memory_order_acquire) == kDone; });
    return std::move(rgba_);
}

}  // namespace eng
