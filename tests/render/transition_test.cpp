#include "engine/TransitionScene.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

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

// Pictures read from files, too wide for an atlas page: each has GL memory of its own.
class FadeMemoryTest : public TransitionTest {
  protected:
    void SetUp() override {
        TransitionTest::SetUp();
        if (IsSkipped()) return;
        pictures = std::make_unique<render_test::PictureFolder>("fade");
    }
    void TearDown() override {
        TransitionTest::TearDown();
        pictures.reset();
    }
    eng::Sprite* band(eng::Scene& on, const std::string& name, Color4B colour, float y) {
        EXPECT_TRUE(pictures->writeSolid(name, 300, 20, {colour.r, colour.g, colour.b, 255}));
        auto sprite = eng::Sprite::create(name);
        EXPECT_NE(sprite, nullptr);
        sprite->setPosition(80, y);
        on.addChild(sprite);
        return sprite.get();
    }
    eng::TextureCache& cache = eng::TextureCache::instance();
    std::unique_ptr<render_test::PictureFolder> pictures;
};

// The photo screen's change: the old scene's pictures are dropped after the fade, so while it
// fades GL holds no more than the old scene did; a picture of the old scene shown again after
// its GL copy went is read again and drawn right.
TEST_F(FadeMemoryTest, AFadeThatDropsTheOldPicturesStaysWithinTheirGLMemory) {
    auto* director = eng::Director::getInstance();
    auto old = eng::Scene::create();
    band(*old, "old.png", kRed, 20);
    band(*old, "shared.png", kBlue, 60);
    eng::Sprite* hidden = band(*old, "hidden.png", kWhite, 100);
    hidden->setVisible(false);
    director->runWithScene(old);
    for (int i = 0; i < 3; ++i) harness->tick(0.1);  // every picture decoded and uploaded
    size_t held = harness->renderer().textureBytes();

    cache.dropPicturesInUseLater();
    auto next = eng::Scene::create();
    band(*next, "new.png", kGreen, 20);
    band(*next, "shared.png", kBlue, 60);
    director->replaceScene(eng::TransitionFade::create(1.0f, next));
    // The renderer's own 1x1 white picture goes up with the fade's first black.
    constexpr size_t kBlackDot = 4;
    for (int tick = 1; tick <= 10; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        if (tick == 4) hidden->setVisible(true);  // its GL copy went with the first frame
        render_test::Pixels frame = harness->tick(0.125);
        if (tick < 4) {
            EXPECT_LE(harness->renderer().textureBytes(), held + kBlackDot);
        }
        if (tick == 4) {
            // Under the rising black: white, dimmed as much as the red beside it.
            Color4B top = frame.at(80, 100), bottom = frame.at(80, 20);
            EXPECT_GT(top.g, 0) << describe(top);
            EXPECT_TRUE(near(top, {bottom.r, bottom.r, bottom.r, 255}, 4)) << describe(top);
        }
    }
    EXPECT_LE(harness->renderer().textureBytes(), held + kBlackDot);
    EXPECT_FALSE(director->isInTransition());
    render_test::Pixels landed = harness->tick(0.1);
    EXPECT_TRUE(near(landed.at(80, 20), kGreen)) << describe(landed.at(80, 20));
    EXPECT_TRUE(near(landed.at(80, 60), kBlue)) << describe(landed.at(80, 60));
}

// A fade's first half shows the old scene: the new one's pictures go up a few in each of its
// frames, none in the frame that asked for them, and all are in GL when the new scene appears.
TEST_F(FadeMemoryTest, TheNextScenesPicturesGoUpSpreadOverTheFadesFirstHalf) {
    auto* director = eng::Director::getInstance();
    director->runWithScene(filledScene(kRed));
    harness->tick(1.0 / 60);
    auto next = eng::Scene::create();
    constexpr int kPictures = 12;
    std::vector<std::shared_ptr<eng::Texture>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        eng::Sprite* sprite = band(*next, "p" + std::to_string(i) + ".png", kGreen, 20);
        pictures.push_back(sprite->getTexture());
    }
    director->replaceScene(eng::TransitionFade::create(0.5f, next));
    auto inGL = [&] {
        int n = 0;
        for (const auto& p : pictures) n += p->glName() != 0 && !p->isDirty();
        return n;
    };
    std::vector<int> perFrame;
    int before = 0;
    while (director->isInTransition() || perFrame.empty()) {
        auto* fade = dynamic_cast<eng::TransitionScene*>(director->getRunningScene());
        bool oldShown = !fade || fade->progress() + 1.0f / 30 < 0.5f;
        harness->tick(1.0 / 60);
        int now = inGL();
        if (oldShown) perFrame.push_back(now - before);
        if (!oldShown) {
            EXPECT_EQ(now, kPictures) << "all there when the new scene is drawn";
        }
        before = now;
        ASSERT_LT(perFrame.size(), 60u) << "the fade never ends";
    }
    ASSERT_GE(perFrame.size(), 10u);
    EXPECT_EQ(perFrame[0], 0) << "the frame that starts the change uploads none of them";
    int most = *std::max_element(perFrame.begin(), perFrame.end());
    EXPECT_LE(most, 2) << "spread over the frames, not all at once";
    EXPECT_EQ(inGL(), kPictures);
    render_test::Pixels landed = harness->tick(1.0 / 60);
    EXPECT_TRUE(near(landed.at(80, 20), kGreen)) << describe(landed.at(80, 20));
}

// Pictures the new scene asks for once it is shown, and does not draw yet, go up spread over
// the fade's second half too, not all in the first frame that may take them.
TEST_F(FadeMemoryTest, PicturesAskedForInTheSecondHalfGoUpSpreadOverIt) {
    auto* director = eng::Director::getInstance();
    director->runWithScene(filledScene(kRed));
    harness->tick(1.0 / 60);
    auto next = filledScene(kBlue);
    director->replaceScene(eng::TransitionFade::create(0.5f, next));
    auto* fade = [&] {
        harness->tick(1.0 / 60);
        return dynamic_cast<eng::TransitionScene*>(director->getRunningScene());
    }();
    ASSERT_NE(fade, nullptr);
    while (fade->progress() < 0.5f) harness->tick(1.0 / 60);
    constexpr int kPictures = 12;
    std::vector<std::shared_ptr<eng::Texture>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        eng::Sprite* sprite = band(*next, "later" + std::to_string(i) + ".png", kGreen, 20);
        sprite->setVisible(false);
        pictures.push_back(sprite->getTexture());
    }
    auto inGL = [&] {
        return std::count_if(pictures.begin(), pictures.end(),
                             [](const auto& p) { return p->glName() != 0 && !p->isDirty(); });
    };
    long before = 0, most = 0;
    while (director->isInTransition()) {
        harness->tick(1.0 / 60);
        long now = inGL();
        most = std::max(most, now - before);
        before = now;
    }
    EXPECT_GT(before, 0) << "some go up before the fade ends";
    EXPECT_LE(most, 2) << "spread over the frames, not all at once";
}

// A picture too large for an atlas page and for a frame's share goes up a band of rows per
// frame; drawn before it is whole (here by the old scene), it goes up whole at once.
TEST_F(FadeMemoryTest, ALargePictureGoesUpInBandsAndWholeWhenDrawnEarly) {
    constexpr int kW = 300, kH = 1000;
    std::vector<unsigned char> rgba;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            bool top = y < kH / 2;  // rows top-down: the top half is red
            rgba.insert(rgba.end(), {static_cast<unsigned char>(top ? 255 : 0), 0,
                                     static_cast<unsigned char>(top ? 0 : 255), 255});
        }
    ASSERT_TRUE(pictures->write("tall.png", kW, kH, rgba));
    auto show = [](eng::Scene& on, const std::shared_ptr<eng::Texture>& picture) {
        auto sprite = eng::Sprite::createWithTexture(picture);
        sprite->setPosition(80, 60);
        sprite->setScale(0.12f);  // 36 x 120: the whole screen's height
        on.addChild(sprite);
    };
    for (bool drawnEarly : {false, true}) {
        SCOPED_TRACE(drawnEarly ? "drawn by the old scene" : "drawn by the new scene");
        cache.removeAll();
        auto* director = eng::Director::getInstance();
        auto old = filledScene(kGreen);
        director->runWithScene(old);
        for (int i = 0; i < 4; ++i) harness->tick(1.0 / 60);
        auto next = eng::Scene::create();
        auto tall = cache.addImage("tall.png");
        ASSERT_NE(tall, nullptr);
        show(*next, tall);
        director->replaceScene(eng::TransitionFade::create(0.5f, next));
        int partFrames = 0;
        render_test::Pixels frame = harness->tick(1.0 / 60);
        while (director->isInTransition() && tall->isDirty()) {
            if (tall->glName() != 0) ++partFrames;
            if (drawnEarly && partFrames == 2) show(*old, tall);
            frame = harness->tick(1.0 / 60);
        }
        EXPECT_FALSE(tall->isDirty()) << "whole before the new scene is drawn";
        EXPECT_GE(partFrames, drawnEarly ? 2 : 3);
        if (drawnEarly) {
            Color4B top = frame.at(80, 100), bottom = frame.at(80, 20);
            EXPECT_TRUE(top.r > top.b && top.g < top.r) << describe(top);
            EXPECT_TRUE(bottom.b > bottom.r && bottom.g < bottom.b) << describe(bottom);
        }
        while (director->isInTransition()) frame = harness->tick(1.0 / 60);
        frame = harness->tick(1.0 / 60);
        EXPECT_TRUE(near(frame.at(80, 100), kRed)) << describe(frame.at(80, 100));
        EXPECT_TRUE(near(frame.at(80, 20), kBlue)) << describe(frame.at(80, 20));
    }
}

}  // namespace
