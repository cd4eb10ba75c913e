// The director: running the first scene, replacing scenes at the end of a frame, fade and move-in
// transitions, the texture cache after a scene change, a stopped frame loop, and ending.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/MainQueue.h"
#include "engine/Observer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"

namespace {

using namespace eng;

// Every test drives the one shared Director by hand in steps of this length, so durations turn
// into exact frame counts: half a second is 30 ticks. The fixture resets that singleton around
// each test and collects the names that the engine reports through the Observer, while
// TrackedScene counts its own ticks and finished entrances. A typical test builds a scene, arms
// timers or actions on it, hands it to the director, runs frames and compares the counters. Tests
// that loop over a table call SetUp again for each row, because the director and the texture cache
// outlive a row.
constexpr double kFrame = 1.0 / 60;

// A scene that counts its every-frame ticks and the ends of its entrances.
class TrackedScene : public Scene {
  public:
    // The tick callback captures a raw pointer, so it does not itself keep the scene alive. With a
    // shared pointer there, the transition test could not expect the old scene to expire.
    static std::shared_ptr<TrackedScene> create(const std::string& name) {
        auto s = std::make_shared<TrackedScene>();
        s->init();
        s->setName(name);
        TrackedScene* raw = s.get();
        s->schedule([raw](float) { ++raw->ticks; }, "tick");
        return s;
    }
    // Stays at 0 while a transition is showing the scene and becomes 1 when the entrance is
    // complete, which is how the tests tell entering from having entered.
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        ++entrancesFinished;
    }
    int ticks = 0;
    int entrancesFinished = 0;
};

class CoreDirector : public ::testing::Test {
  protected:
    // Also called by hand between table rows. It leaves frame_ and sceneEvents_ as they are, so a
    // row that compares the events has to clear them itself. The reset comes before the new sink,
    // which keeps this test's list free of anything reported during the reset.
    void SetUp() override {
        director_->reset();
        Observer::setSink([this](const std::string& event, const ObservedFields& fields) {
            if (event != "scene") return;
            for (auto& [key, value] : fields)
                if (key == "name") sceneEvents_.push_back(std::get<std::string>(value));
        });
    }
    // The sink's lambda holds a pointer to this fixture, so it is taken out first; the reset that
    // follows then cannot call into it, and nothing is left pointing at a destroyed fixture.
    void TearDown() override {
        Observer::setSink(nullptr);
        director_->reset();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame_;
            director_->tick(kFrame);
        }
    }

    Director* director_ = Director::getInstance();
    int frame_ = 0;
    std::vector<std::string> sceneEvents_;
};

TEST_F(CoreDirector, RunWithSceneStartsItAtOnce) {
    auto a = TrackedScene::create("A");
    auto child = Node::create();
    a->addChild(child);
    director_->runWithScene(a);
    EXPECT_EQ(director_->getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(child->isRunning());
    // Checked before any tick: without a transition the entrance finishes inside runWithScene
    // itself.
    EXPECT_EQ(a->entrancesFinished, 1);
    EXPECT_EQ(sceneEvents_, std::vector<std::string>{"A"});
    runFrames(3);
    EXPECT_EQ(a->ticks, 3);
    EXPECT_NEAR(director_->getTotalTime(), 3 * kFrame, 1e-12);
    EXPECT_EQ(director_->getTotalFrames(), 3u);
}

TEST_F(CoreDirector, ReplaceSceneTakesEffectAtTheEndOfTheFrame) {
    auto a = TrackedScene::create("A");
    auto b = TrackedScene::create("B");
    auto never = TrackedScene::create("never");
    auto mover = Node::create();
    a->addChild(mover);
    // Asked for from a timer; the actions of that same frame still run on the old scene.
    a->scheduleOnce(
        [&](float) {
            director_->replaceScene(never);
            director_->replaceScene(b);  // the last request of a frame wins
        },
        5 * kFrame, "leave");
    mover->runAction(MoveBy::create(1, {60, 0}));
    Scene* seenByAction = nullptr;
    // The delay ends in the same fifth frame as the timer's request. Seeing A as the running scene
    // at that moment shows that the swap waits until the actions have run.
    mover->runAction(Sequence::create({DelayTime::create(5 * kFrame), CallFunc::create([&] {
                                           seenByAction = director_->getRunningScene();
                                       })}));
    director_->runWithScene(a);
    runFrames(5);

    EXPECT_EQ(seenByAction, a.get());
    // 60 units in one second is 1 unit a frame, so five full frames give 5; a swap that skipped
    // the actions of the fifth frame would leave 4.
    EXPECT_NEAR(mover->getPositionX(), 5, 1e-3) << "the old scene's actions skipped the last frame";
    EXPECT_EQ(director_->getRunningScene(), b.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(never->isRunning());
    // The test still holds mover and A, so both can be asked after the swap whether their actions
    // and schedules were dropped.
    EXPECT_EQ(mover->getNumberOfRunningActions(), 0) << "the old scene was not cleaned up";
    EXPECT_FALSE(a->isScheduled("tick"));
    EXPECT_EQ(sceneEvents_, (std::vector<std::string>{"A", "B"}));
    runFrames(2);
    // A's fifth tick belongs to the frame that asked for the change. B gets none in that frame and
    // starts counting in the next, hence 5 and 2 after seven frames.
    EXPECT_EQ(a->ticks, 5);
    EXPECT_EQ(b->ticks, 2);
    EXPECT_EQ(never->ticks, 0);
}

// The timeline of each row: the change is requested in frame 10, the transition lasts 0.5 s or 30
// frames, and so it is half done after frame 25, still going after frame 39 and over after frame
// 40.
TEST_F(CoreDirector, TransitionKeepsTheOldSceneRunningUntilItEnds) {
    struct Case {
        const char* name;
        std::shared_ptr<TransitionScene> (*make)(float, std::shared_ptr<Scene>);
        TransitionScene::Kind kind;
    };
    const Case cases[] = {
        {"fade", &TransitionFade::create, TransitionScene::Kind::Fade},
        {"move in from the top", &TransitionMoveInT::create, TransitionScene::Kind::MoveInFromTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once for the whole test, so each further row has to ask for its
        // own fresh director.
        SetUp();
        frame_ = 0;
        sceneEvents_.clear();
        auto a = TrackedScene::create("A");
        auto b = TrackedScene::create("B");
        auto listenerOfA = EventListenerTouchAllAtOnce::create();
        // The local pointer keeps the listener alive to the end of the row. The count of 0 checked
        // later therefore shows that the dispatcher let go of it, not that the listener was
        // destroyed.
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listenerOfA, a.get());
        a->scheduleOnce([&](float) { director_->replaceScene(c.make(0.5f, b)); }, 10 * kFrame,
                        "leave");
        director_->runWithScene(a);
        // Once the test's own pointer is reset, only the engine keeps A alive. The weak pointer
        // can then show when it is released, and rawA may be followed only until the transition
        // ends; its last use is after frame 39.
        std::weak_ptr<Scene> oldScene = a;
        TrackedScene* rawA = a.get();
        a.reset();

        runFrames(10);
        ASSERT_TRUE(director_->isInTransition());
        auto* t = dynamic_cast<TransitionScene*>(director_->getRunningScene());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind(), c.kind);
        EXPECT_EQ(t->outScene(), rawA);
        EXPECT_EQ(t->inScene(), b.get());
        // During a transition the two getters differ: the running scene is the transition itself,
        // the current scene is the one being entered.
        EXPECT_EQ(director_->getCurrentScene(), b.get());
        EXPECT_TRUE(rawA->isRunning());
        EXPECT_TRUE(b->isRunning());
        EXPECT_EQ(b->entrancesFinished, 0);

        runFrames(15);
        EXPECT_NEAR(t->progress(), 0.5f, 1e-4);
        runFrames(14);  // 29 frames into the half second
        EXPECT_TRUE(director_->isInTransition());
        // 10 frames before the transition and 29 within it.
        EXPECT_EQ(rawA->ticks, 39) << "the old scene's schedule stopped during the transition";
        // Neither the transition nor B has been reported yet; B's name arrives only when the
        // transition is over.
        EXPECT_EQ(sceneEvents_, std::vector<std::string>{"A"});

        runFrames(1);  // 0.5 s after the request
        EXPECT_FALSE(director_->isInTransition());
        EXPECT_EQ(director_->getRunningScene(), b.get());
        EXPECT_EQ(b->entrancesFinished, 1);
        EXPECT_EQ(sceneEvents_, (std::vector<std::string>{"A", "B"}));
        EXPECT_TRUE(oldScene.expired()) << "the old scene was kept after the transition";
        EXPECT_EQ(EventDispatcher::instance().listenerCount(), 0u);
        // Ticks are compared from here on, so the test does not fix how many B received during the
        // transition.
        int ticksOfB = b->ticks;
        runFrames(3);
        EXPECT_EQ(b->ticks, ticksOfB + 3);
    }
}

// A scene change that cleared the texture cache on its way clears it again once the old scene
// has gone, so the old scene's pictures do not wait for the next change; one that did not (the
// photo screen) leaves the cache alone, even when a pop-up cleared it frames before.
TEST_F(CoreDirector, TheOldScenesPicturesGoWhenItsChangeClearedTheCache) {
    struct Case {
        const char* name;
        // The first flag clears right before replaceScene with no frame between, the second clears
        // three frames earlier; only the first counts as part of the change.
        bool clearsWithTheChange, clearedFramesBefore, fades, picturesGo;
    };
    const Case cases[] = {
        {"clear, then fade", true, false, true, true},
        {"clear, then replace at once", true, false, false, true},
        {"fade without a clear", false, false, true, false},
        {"a pop-up's clear frames before, then a fade", false, true, true, false},
    };
    auto& cache = TextureCache::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The cache is shared by all rows, and in half of them the picture is meant to stay, so
        // each row starts by emptying it.
        cache.removeAll();
        auto a = TrackedScene::create("A");
        auto picture = Texture::createEmpty(2, 2);
        cache.addTexture("picture of A", picture);
        a->addChild(Sprite::createWithTexture(picture));
        // Dropping this pointer, and the one to A below, leaves the sprite as the picture's only
        // user besides the cache. Otherwise the test itself would keep the picture in use.
        picture.reset();
        director_->runWithScene(a);
        a.reset();
        runFrames(2);
        if (c.clearedFramesBefore) {
            cache.removeUnusedTextures();
            runFrames(3);
        }
        // A's sprite still uses the picture at this point, so this clear cannot remove it; the
        // rows that expect it gone depend on the later clear, after A has left.
        if (c.clearsWithTheChange) cache.removeUnusedTextures();
        auto b = TrackedScene::create("B");
        // The cast gives both arms of the conditional a common type, since one makes a transition
        // and the other is a TrackedScene.
        director_->replaceScene(c.fades ? TransitionFade::create(0.5f, b)
                                        : std::shared_ptr<Scene>(b));
        // One frame is enough for the swap, either straight to B or to the fade; the fade then
        // needs its 30 frames.
        runFrames(1);
        if (c.fades) {
            EXPECT_NE(cache.find("picture of A"), nullptr) << "A is still shown during the fade";
            runFrames(30);
            ASSERT_FALSE(director_->isInTransition());
        }
        EXPECT_EQ(cache.find("picture of A") == nullptr, c.picturesGo);
    }
    // The last row leaves its picture in the cache, which would otherwise carry over into other
    // tests in the same process.
    cache.removeAll();
}

TEST_F(CoreDirector, StoppedLoopFreezesTheClockButRunsTheMainQueue) {
    auto a = TrackedScene::create("A");
    auto mover = Node::create();
    a->addChild(mover);
    mover->runAction(MoveBy::create(1, {60, 0}));
    director_->runWithScene(a);
    runFrames(2);

    director_->stopAnimation();
    int posted = 0;
    MainQueue::instance().post([&] { ++posted; });
    // Ticks keep arriving while the loop is stopped. The posted call runs once in these five, but
    // ticks, actions, frame count and clock stay at their values after frame 2.
    runFrames(5);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(a->ticks, 2);
    EXPECT_NEAR(mover->getPositionX(), 2, 1e-3);
    EXPECT_EQ(director_->getTotalFrames(), 2u);
    EXPECT_NEAR(director_->getTotalTime(), 2 * kFrame, 1e-12);

    director_->startAnimation();
    runFrames(1);
    EXPECT_EQ(a->ticks, 3);
    // Position 3 rather than 8 shows that the five stopped frames are not made up for on restart.
    EXPECT_NEAR(mover->getPositionX(), 3, 1e-3);
    EXPECT_EQ(director_->getTotalFrames(), 3u);
}

TEST_F(CoreDirector, EndIsSeenByTheFrameLoopAfterTheFrameFinishes) {
    auto a = TrackedScene::create("A");
    auto mover = Node::create();
    a->addChild(mover);
    mover->runAction(MoveBy::create(1, {60, 0}));
    // Ending is asked for from a timer in the first frame, and the mover must still make that
    // frame's 1 unit step.
    a->scheduleOnce([&](float) { director_->end(); }, kFrame, "quit");
    director_->runWithScene(a);
    EXPECT_FALSE(director_->isEnded());
    runFrames(1);
    EXPECT_TRUE(director_->isEnded());
    EXPECT_NEAR(mover->getPositionX(), 1, 1e-3) << "the frame that ended the game was cut short";
    director_->reset();
    EXPECT_FALSE(director_->isEnded());
    EXPECT_EQ(director_->getRunningScene(), nullptr);
    // A is still held by the test, so it can be asked; the reset has taken it off the stage.
    EXPECT_FALSE(a->isRunning());
}

}  // namespace
