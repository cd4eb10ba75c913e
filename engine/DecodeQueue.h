#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class DecodeJob;

// Worker threads that decode pictures, oldest request first, below the main thread's priority.
// The threads start with the first request and end with the queue (at exit); a job still queued
// then is decoded by whoever asks for its pixels.
class DecodeQueue {
  public:
    static DecodeQueue& instance();
    ~DecodeQueue();
    static constexpr int kMaxWorkers = 4;
    // Workers run this much nicer than the thread that started them.
    static constexpr int kNicer = 10;
    // Workers for a process that may run on `cores` cores: at least one, and two cores left
    // to the main thread and the GL driver's threads.
    static int workersFor(int cores);
    // Workers at the main thread's priority instead (before the first request). A headless run
    // that must give the same pictures every time asks for it: the order in which pictures
    // reach GL places them in the atlas pages, and a nicer worker's finish depends on the load.
    void setWorkersNicer(bool nicer) { nicer_ = nicer; }

    std::shared_ptr<DecodeJob> submit(std::vector<unsigned char> encoded);
    // A job still queued goes to the front: a frame is about to need its pixels.
    void hurry(const std::shared_ptr<DecodeJob>& job);
    int workerCount() const { return static_cast<int>(workers_.size()); }

  private:
    DecodeQueue() = default;
    void startWorkers();
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<DecodeJob>> queued_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
    bool nicer_ = true;
};

}  // namespace eng
