/*
 * Checks scene transitions by drawing frames and reading single pixels. The fixture runs a red
 * scene and then hands the director a transition into a blue one, so a pixel's colour tells which
 * scene covers it. Each test then steps time with harness ticks, where the first tick shows
 * progress zero, and compares the frames with worked-out values.
 */
#include "engine/TransitionScene.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

std::shared_ptr<eng::Scene> filledScene(Color4B color) {
    auto scene = eng::Scene::create();
    // As large as the area the probes read and centred at (80, 60), so it spans x 0..160 and y
    // 0..120.
    auto fill = eng::Sprite::createWithTexture(render_test::solidTexture(160, 120, color));
    fill->setPosition(80, 60);
    scene->addChild(fill);
    return scene;
}

class TransitionTest : public render_test::RenderTest {
  protected:
    // The old scene runs; `transition` into the new one starts with the next tick.
    void start(std::shared_ptr<eng::TransitionScene> transition) {
        auto* director = eng::Director::getInstance();
        director->runWithScene(filledScene(kRed));
        director->replaceScene(std::move(transition));
    }
};

TEST_F(TransitionTest, FadeGoesThroughBlackAtItsMiddle) {
    start(eng::TransitionFade::create(1.0f, filledScene(kBlue)));
    // Each tick advances a quarter of the fade; the first one only starts it.
    const struct {
        // Used only in the failure message; the tick count is what sets the real progress.
        float progress;
        Color4B centre;
    } steps[] = {
        {0.0f, kRed},  {0.25f, {128, 0, 0, 255}}, {0.5f, kBlack}, {0.75f, {0, 0, 128, 255}},
        {1.0f, kBlue},
    };
    for (const auto& step : steps) {
        Color4B got = harness->tick(0.25).at(80, 60);
        EXPECT_TRUE(near(got, step.centre)) << "at " << step.progress << ": " << describe(got);
    }
    // The fifth tick both shows plain blue and ends the transition, with no further tick needed.
    EXPECT_FALSE(eng::Director::getInstance()->isInTransition());
}

TEST_F(TransitionTest, MoveInSlidesTheNewSceneDownOverTheOldOne) {
    start(eng::TransitionMoveInT::create(1.0f, filledScene(kBlue)));
    render_test::Pixels first = harness->tick(0.5);
    EXPECT_TRUE(near(first.at(80, 119), kRed)) << "the new scene starts above the top edge";
    // Halfway in time, eased: three quarters of the way down (its bottom edge at y = 30).
    render_test::Pixels half = harness->tick(0.5);
    // Three quarters of 120 is 90, so the bottom edge has come from 120 to 30: row 29 is still red
    // and row 30 already blue.
    EXPECT_TRUE(near(half.at(80, 29), kRed)) << describe(half.at(80, 29));
    EXPECT_TRUE(near(half.at(80, 30), kBlue)) << describe(half.at(80, 30));
    EXPECT_TRUE(near(half.at(80, 119), kBlue)) << describe(half.at(80, 119));
    render_test::Pixels landed = harness->tick(0.5);
    EXPECT_TRUE(near(landed.at(80, 0), kBlue)) << describe(landed.at(80, 0));
}

}  // namespace
