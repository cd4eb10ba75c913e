#include "engine/DecodeQueue.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "engine/DecodeJob.h"

namespace eng {

DecodeQueue& DecodeQueue::instance() {
    static DecodeQueue queue;
    return queue;
}

DecodeQueue::~DecodeQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_) worker.join();
}

std::shared_ptr<DecodeJob> DecodeQueue::submit(std::vector<unsigned char> encoded) {
    auto job = std::make_shared<DecodeJob>(std::move(encoded));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (workers_.empty()) startWorkers();
        queued_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

void DecodeQueue::hurry(const std::shared_ptr<DecodeJob>& job) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = std::find(queued_.begin(), queued_.end(), job);
    if (it == queued_.end() || it == queued_.begin()) return;
    queued_.erase(it);
    queued_.push_front(job);
}

namespace {

// The cores this process may run on: fewer than the machine's when it is pinned to some (a
// container's CPU set, taskset), and more workers than cores would only slow the frame down.
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

// Linux (and Android) give each thread a nice value of its own: a worker then gives way to the
// main thread whenever both want a core, so a decode never delays a frame. Raising it needs no
// permission.
void lowerThisThreadsPriority() {
#if defined(__linux__)
    auto self = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(nice + DecodeQueue::kNicer, 19));
#endif
}

}  // namespace

int DecodeQueue::workersFor(int cores) {
    return std::clamp(cores - 2, 1, kMaxWorkers);
}

// Two cores are left to the main thread and GL's own threads.
void DecodeQueue::startWorkers() {
    int count = workersFor(usableCores());
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
}

void DecodeQueue::work() {
    if (nicer_) lowerThisThreadsPriority();
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (stopping_) return;
            job = std::move(queued_.front());
            queued_.pop_front();
        }
        if (job.use_count() > 1) job->run();  // else its texture has gone
    }
}

}  // namespace eng
