// Runs one after another in one process, as the tests and a phone that keeps its process have
// them: each run gets an engine of its own, so one that ended mid-step leaves nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"

namespace {

TEST(TwoRuns, ARunEndedMidStepLeavesNothingToTheNext) {
    std::weak_ptr<eng::Node> firstScene;
    {
        Harness first;
        first.start();
        first->gotoScreen("onPancake_Level1");
        // Gone in the middle of the scene change, in the background.
        first->advance(0.1);
        ASSERT_TRUE(eng::Director::getInstance()->isInTransition());
        first->background();
        ASSERT_FALSE(eng::Director::getInstance()->isAnimating());
        ASSERT_GT(eng::TextureCache::instance().count(), 0u);
        firstScene = eng::Director::getInstance()->getRunningScene()->shared_from_this();
    }
    EXPECT_TRUE(firstScene.expired());

    Harness second;
    auto* director = eng::Director::getInstance();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getTotalTime(), 0);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(eng::TextureCache::instance().count(), 0u);
    second.start(1.0);
    EXPECT_EQ(second->sceneName(), "Splash");
    EXPECT_NEAR(second->clock(), 1.0, 0.05);
}

}  // namespace
