/*
 * Checks eng::MainQueue, which takes callables from several threads and runs them where runPending
 * is called. The tests cover the order per posting thread, work posted by work that is running,
 * and clearing. They share the one queue instance, which the fixture empties before and after each
 * test.
 */
#include "engine/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using eng::MainQueue;

class MainQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { MainQueue::instance().clear(); }
    void TearDown() override { MainQueue::instance().clear(); }
    MainQueue& queue = MainQueue::instance();
};

TEST_F(MainQueueTest, KeepsEachThreadsOrderAndLosesNothing) {
    constexpr int kThreads = 4, kPerThread = 2000;
    std::vector<std::thread> posters;
    std::vector<std::vector<int>> seen(kThreads);  // written only by the main thread
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied, since the loop changes it while the new thread may still be starting.
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Run while the others post: whatever is drained in between must still come in order.
    for (int rounds = 0; rounds < 50; ++rounds) queue.runPending();
    for (auto& poster : posters) poster.join();
    // After the joins all 4 * 2000 callables have been posted, so this call runs whatever is left.
    queue.runPending();

    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPerThread)) << "thread " << t;
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(MainQueueTest, WorkPostedWhileRunningWaitsForTheNextCall) {
    std::vector<std::string> ran;
    queue.post([&] {
        ran.push_back("first");
        queue.post([&] { ran.push_back("posted by first"); });
    });
    queue.post([&] { ran.push_back("second"); });

    queue.runPending();
    // The nested post must not join the batch already running, or a callable that reposts itself
    // would keep runPending from returning.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(queue.pending(), 1u);
    queue.runPending();
    EXPECT_EQ(ran.back(), "posted by first");
}

TEST_F(MainQueueTest, ClearDropsWithoutRunning) {
    bool ran = false;
    queue.post([&] { ran = true; });
    queue.clear();
    queue.runPending();
    EXPECT_FALSE(ran);
    EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
