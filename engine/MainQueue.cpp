#include "engine/MainQueue.h"

#include <utility>

namespace eng {

MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

void MainQueue::runPending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    // Run outside the lock: the work may post again.
    while (!batch.empty()) {
        auto work = std::move(batch.front());
        batch.pop_front();
        work();
    }
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void MainQueue::clear() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(queue_);
    }
    // Destroyed outside the lock: captured objects may post from their destructors.
}

}  // namespace eng
