// The scheduler on the 60 fps virtual clock: catch-up of short timers, once-timers, per-frame
// callbacks, repeats with a delay, and schedules that end with their node.
#include <gtest/gtest.h>

#include "support/RunningScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using namespace eng;

class CoreScheduler : public RunningScene {
  protected:
    // A callback that writes down the frame it fires in.
    std::function<void(float)> recorder(std::vector<int>& into) {
        // The frame number is read when the timer fires, not when the recorder is made. The vector
        // is held by reference and must outlive the timer.
        return [this, &into](float) { into.push_back(frame_); };
    }
};

TEST_F(CoreScheduler, IntervalTimersFireOnTheFrameTheirTimeIsReached) {
    struct Case {
        float interval;
        int frames;
        std::vector<int> fires;
    };
    // Due times are kept exactly and not restarted from the frame of the last fire. An interval of
    // 2.5 frames is due at 2.5, 5, 7.5 and 10, hence frames 3, 5, 8 and 10. With 0.01 s, frame 2
    // ends at 0.033 s and owes the fires of 0.02 and 0.03, so it appears twice.
    const Case cases[] =
        {
            {0.25f, 60, {15, 30, 45, 60}}, {0.1f, 30, {6, 12, 18, 24, 30}},
            {0.05f, 12, {3, 6, 9, 12}},    {2.5f / 60, 10, {3, 5, 8, 10}},
            {0.01f, 3, {1, 2, 2, 3, 3}},  // shorter than a frame: catches up
        };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "every " << c.interval << " s");
        std::vector<int> fires;
        // Counting starts again with each case, so the expected frames are relative to the
        // schedule call.
        frame_ = 0;
        node_->schedule(recorder(fires), c.interval, "timer");
        runFrames(c.frames);
        // The callback refers to this round's vector, which dies at the end of the loop body, so
        // the timer has to go first.
        node_->unschedule("timer");
        EXPECT_EQ(fires, c.fires);
    }
}

TEST_F(CoreScheduler, HundredthOfASecondTimerFiresAThousandTimesInTenSeconds) {
    int fires = 0, firesInLastFrame = 0;
    node_->schedule([&](float) { ++fires; }, 0.01f, "fast");
    runFrames(599);
    // 599 frames are 9.983 s, which covers the fires up to 9.98 s. Frame 600 reaches 10 s and owes
    // two more, at 9.99 and 10.00. The last one lies right on the frame's edge, where a small
    // rounding error in the summed time could push it to frame 601.
    EXPECT_EQ(fires, 998);
    int before = fires;
    runFrames(1);
    firesInLastFrame = fires - before;
    EXPECT_EQ(fires, 1000) << "the 1000th fire belongs to frame 600";
    EXPECT_EQ(firesInLastFrame, 2);
    EXPECT_NEAR(Director::getInstance()->getTotalTime(), 10.0, 1e-9);
}

TEST_F(CoreScheduler, OnceTimersFireOnceOnTheirFrame) {
    struct Case {
        float delay;
        int fireFrame;
    };
    // A delay between two frames fires on the later one, so 2.5 frames become 3. A delay of 0
    // still waits for the next frame and does not fire inside the call.
    const Case cases[] = {{0.5f, 30}, {0.1f, 6}, {2.5f / 60, 3}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "after " << c.delay << " s");
        std::vector<int> fires;
        frame_ = 0;
        node_->scheduleOnce(recorder(fires), c.delay, "once");
        // The 30 extra frames would reveal a second fire.
        runFrames(c.fireFrame + 30);
        EXPECT_EQ(fires, std::vector<int>{c.fireFrame});
        EXPECT_FALSE(node_->isScheduled("once"));
    }
}

TEST_F(CoreScheduler, OnceTimerThatSchedulesItselfAgainMakesAChain) {
    std::vector<int> fires;
    // Spelled out as std::function because the lambda names itself, which a variable declared with
    // auto could not do. It is captured by reference and lives until the frames have run.
    std::function<void(float)> link = [&](float) {
        fires.push_back(frame_);
        // Uses the key of the timer that is firing right now, so finishing the old timer must not
        // remove the new one. The size check ends the chain after three links.
        if (fires.size() < 3) node_->scheduleOnce(link, 0.1f, "chain");
    };
    node_->scheduleOnce(link, 0.1f, "chain");
    runFrames(40);
    EXPECT_EQ(fires, (std::vector<int>{6, 12, 18}));
}

TEST_F(CoreScheduler, RepeatWithDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> fires;
    };
    // The repeat count is the number of fires after the first, so 2 gives three fires. A delay
    // stands in for the first interval and is not added to it: 1 s puts the first fire on frame
    // 60, not 90. Without a delay the first fire comes after one interval, on frame 6 for 0.1 s.
    const Case cases[] = {
        {0.5f, 2, 1.0f, {60, 90, 120}},
        {0.25f, 0, 0.5f, {30}},
        {0.1f, 3, 0, {6, 12, 18, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.interval << " x" << c.repeat << " after " << c.delay);
        std::vector<int> fires;
        frame_ = 0;
        node_->schedule(recorder(fires), c.interval, c.repeat, c.delay, "repeat");
        runFrames(180);
        EXPECT_EQ(fires, c.fires);
        EXPECT_FALSE(node_->isScheduled("repeat"));
    }
}

class Counter : public Node {
  public:
    void update(float dt) override {
        ++updates;
        lastDt = dt;
    }
    int updates = 0;
    float lastDt = 0;
};

TEST_F(CoreScheduler, EveryFrameCallbacksAndUnscheduling) {
    auto counter = std::make_shared<Counter>();
    scene_->addChild(counter);
    counter->scheduleUpdate();
    int a = 0, b = 0;
    counter->schedule([&](float) { ++a; }, "a");
    counter->schedule([&](float) { ++b; }, "b");
    runFrames(10);
    EXPECT_EQ(counter->updates, 10);
    EXPECT_FLOAT_EQ(counter->lastDt, float(kFrame));
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 10);

    // Only the named key ends: b goes on to 15 while a stays at 10.
    counter->unschedule("a");
    runFrames(5);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 15);

    // Scheduling a key again replaces its callback.
    int replaced = 0;
    counter->schedule([&](float) { ++replaced; }, "b");
    runFrames(5);
    EXPECT_EQ(b, 15);
    EXPECT_EQ(replaced, 5);

    // Ends the update as well as the keyed callbacks. The 20 updates are the 10, 5 and 5 frames
    // run before this call.
    counter->unscheduleAllCallbacks();
    runFrames(5);
    EXPECT_EQ(counter->updates, 20);
    EXPECT_EQ(replaced, 5);
    EXPECT_FALSE(counter->isScheduled("b"));
}

TEST_F(CoreScheduler, CallbackThatUnschedulesItselfStopsAtOnce) {
    // A 0.01 s timer is due twice in frame 2; it stops itself at the first of them.
    int fires = 0;
    node_->schedule(
        [&](float) {
            // The first fire is in frame 1, the second is the one due at 0.02 s in frame 2. The
            // fire due at 0.03 s in that same frame must not follow, so the catch-up has to notice
            // the change between two calls.
            if (++fires == 2) node_->unschedule("fast");
        },
        0.01f, "fast");
    runFrames(10);
    EXPECT_EQ(fires, 2);
}

TEST_F(CoreScheduler, PerFrameUpdatesRunBeforeIntervalTimers) {
    std::vector<std::string> order;
    struct Updater : Node {
        std::vector<std::string>* order = nullptr;
        void update(float) override { order->push_back("update"); }
    };
    // The timer is scheduled first, and on a node that comes first in the tree.
    node_->schedule([&](float) { order.push_back("timer"); }, 0.01f, 0, 0, "timer");
    // Added and scheduled after the timer, so order of scheduling or place in the tree would put
    // "timer" first. The expected order can only come from the kind of schedule. The timer's 0.01
    // s is over within frame 1, so all three run in the same frame.
    auto updater = std::make_shared<Updater>();
    updater->order = &order;
    scene_->addChild(updater);
    updater->scheduleUpdate();
    node_->schedule([&](float) { order.push_back("every frame"); }, "frame");
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "every frame", "timer"}));
}

TEST_F(CoreScheduler, SchedulesWaitOffStageAndEndWithTheirNode) {
    int fires = 0;
    auto loose = Node::create();
    loose->scheduleOnce([&](float) { ++fires; }, 0.5f, "once");
    runFrames(60);
    EXPECT_EQ(fires, 0) << "fired for a node outside the running scene";
    scene_->addChild(loose);
    // The delay of 30 frames starts when the node enters the scene: nothing after 29, the fire on
    // the next. The 60 frames spent outside count for nothing.
    runFrames(29);
    EXPECT_EQ(fires, 0) << "its delay ran while it waited";
    runFrames(1);
    EXPECT_EQ(fires, 1);

    // Removal with clean-up ends its schedules, also when it is added again.
    int ticks = 0;
    loose->schedule([&](float) { ++ticks; }, "tick");
    runFrames(3);
    loose->removeFromParent();
    EXPECT_FALSE(loose->isScheduled("tick"));
    scene_->addChild(loose);
    runFrames(3);
    EXPECT_EQ(ticks, 3);

    // Destruction ends them too, even for a node never put on stage.
    size_t before = Scheduler::instance().count();
    {
        auto gone = Node::create();
        gone->schedule([&](float) { ++ticks; }, 0.1f, "t");
        gone->scheduleUpdate();
        // The keyed timer and the per-frame update are counted as one entry each. Both must be
        // gone once the block releases the node's only owner.
        EXPECT_EQ(Scheduler::instance().count(), before + 2);
    }
    EXPECT_EQ(Scheduler::instance().count(), before);
    // A node destroyed by its own callback stops there.
    int selfRemoving = 0;
    auto doomed = Node::create();
    scene_->addChild(doomed);
    doomed->schedule(
        [&, raw = doomed.get()](float) {
            ++selfRemoving;
            raw->removeFromParent();
        },
        0.01f, "fast");
    // From here the scene holds the last reference, so removeFromParent() destroys the node while
    // its own callback is running. Four more frames would bring further fires if the timer
    // outlived it.
    doomed.reset();
    runFrames(5);
    EXPECT_EQ(selfRemoving, 1);
}

}  // namespace
