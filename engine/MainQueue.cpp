/*
 * Gathers callbacks in one deque behind a mutex and lets the main thread run or drop them in
 * batches. Running, clearing and dropping each swap the whole deque into a local one first, so
 * callbacks and their destructors stay outside the lock. endRun() sets a flag that is not cleared
 * again, and beginRun() reads it to decide whether waiting work is kept.
 */
#include "engine/MainQueue.h"

#include <utility>

#include "engine/Platform.h"

namespace eng {

MainQueue& MainQueue::instance() {
    static MainQueue queue;
    return queue;
}

void MainQueue::post(std::function<void()> work, std::string label) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(work), std::move(label)});
}

void MainQueue::runPending() {
    std::deque<Work> batch = takeAll();
    // Run outside the lock: the work may post again.
    while (!batch.empty()) {
        // Moved into the loop's scope, so what a callback captured is released before the next one
        // starts.
        auto work = std::move(batch.front().run);
        batch.pop_front();
        work();
    }
}

size_t MainQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

std::deque<MainQueue::Work> MainQueue::takeAll() {
    std::deque<Work> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(queue_);
    return taken;
}

void MainQueue::clear() {
    // Destroyed outside the lock: captured objects may post from their destructors.
    std::deque<Work> dropped = takeAll();
}

void MainQueue::beginRun(bool freshProcess) {
    bool lateForEndedRun;
    {
        // This block frees the mutex before takeAll() locks it again; std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        lateForEndedRun = aRunEnded_ && !freshProcess;
    }
    if (!lateForEndedRun) return;
    logDropped(takeAll(), "posted after the last game ended");
}

void MainQueue::endRun() {
    // Work posted between this take and the flag below stays queued, and the next beginRun()
    // decides on it.
    std::deque<Work> dropped = takeAll();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        aRunEnded_ = true;
    }
    logDropped(dropped, "the game ended before it ran");
}

void MainQueue::logDropped(const std::deque<Work>& dropped, const char* why) {
    for (const auto& work : dropped)
        Platform::instance().log("dropped %s: %s", work.label.c_str(), why);
}

}  // namespace eng
