// Frames the renderer leaves undrawn because the screen already holds them, and every kind of
// change that must still be drawn (moves, colours, pictures changed in place or drawn into).
#include <gtest/gtest.h>

#include <functional>

#include "engine/DecodeJob.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/RenderTexture.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class StillFrameTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (!harness) return;
        renderer().setSkipsUnchangedFrames(true);
        renderer().setClearColor({0, 0, 0, 1});
        square = eng::Sprite::createWithTexture(render_test::solidTexture(20, 20, kGreen));
        square->setPosition(40, 60);
        scene->addChild(square);
        picture = eng::RenderTexture::create(20, 20);
        picture->clear({1, 0, 0, 1});
        picture->setPosition(120, 60);
        scene->addChild(picture);
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        if (harness) {
            renderer().setSkipsUnchangedFrames(false);
            renderer().setWaitsForPictures(true);
            renderer().setClearColor({0, 0, 0, 1});
        }
        RenderTest::TearDown();
    }
    eng::GLRenderer& renderer() { return harness->renderer(); }
    render_test::Pixels tick() { return harness->tick(1.0 / 60); }

    std::shared_ptr<eng::Sprite> square;
    std::shared_ptr<eng::RenderTexture> picture;
};

TEST_F(StillFrameTest, AStillSceneIsDrawnOnceAndTheScreenKeepsIt) {
    auto first = tick();
    EXPECT_FALSE(renderer().lastFrameRepeated());
    EXPECT_GT(renderer().lastFrameDrawCalls(), 0);
    for (int i = 0; i < 3; ++i) {
        auto again = tick();
        EXPECT_TRUE(renderer().lastFrameRepeated()) << i;
        EXPECT_EQ(renderer().lastFrameDrawCalls(), 0) << i;
        EXPECT_TRUE(renderer().lastFrameTargets().empty()) << i;
        EXPECT_TRUE(near(again.at(40, 60), kGreen)) << describe(again.at(40, 60));
        EXPECT_TRUE(near(again.at(120, 60), kRed)) << describe(again.at(120, 60));
    }
    // Off again: every frame is drawn.
    renderer().setSkipsUnchangedFrames(false);
    tick();
    EXPECT_FALSE(renderer().lastFrameRepeated());
    EXPECT_GT(renderer().lastFrameDrawCalls(), 0);
}

TEST_F(StillFrameTest, EveryChangeIsDrawnInTheFrameItHappens) {
    struct Change {
        const char* name;
        std::function<void()> make;
        int x, y;
        Color4B expected;
    };
    const Change changes[] = {
        {"a move", [&] { square->setPosition(80, 60); }, 80, 60, kGreen},
        {"a colour",
         [&] {
             square->setColor({0, 0, 0, 255});
         },
         40, 60, kBlack},
        {"a hidden node", [&] { square->setVisible(false); }, 40, 60, kBlack},
        {"a picture changed in place",
         [&] {
             auto& px = square->getTexture()->mutablePixels();
             for (size_t i = 0; i < px.size(); i += 4) px[i] = 0, px[i + 1] = 0, px[i + 2] = 255;
             square->getTexture()->markDirty();
         },
         40, 60, kBlue},
        {"a picture drawn into",
         [&] {
             auto blue = eng::Sprite::createWithTexture(render_test::solidTexture(20, 20, kBlue));
             blue->setPosition(10, 10);
             picture->begin();
             picture->visit(*blue);
             picture->end();
         },
         120, 60, kBlue},
        {"a picture cleared",
         [&] {
             picture->clear({0, 0, 1, 1});
         },
         120, 60, kBlue},
        {"the clear colour",
         [&] {
             renderer().setClearColor({0, 0, 1, 1});
         },
         5, 5, kBlue},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        SetUp();
        tick();
        tick();
        ASSERT_TRUE(renderer().lastFrameRepeated());
        c.make();
        auto shown = tick();
        EXPECT_FALSE(renderer().lastFrameRepeated());
        EXPECT_TRUE(near(shown.at(c.x, c.y), c.expected)) << describe(shown.at(c.x, c.y));
        // And held from then on.
        shown = tick();
        EXPECT_TRUE(renderer().lastFrameRepeated());
        EXPECT_TRUE(near(shown.at(c.x, c.y), c.expected)) << describe(shown.at(c.x, c.y));
        TearDown();
    }
}

TEST_F(StillFrameTest, AskedForOrAfterTheContextMayGoTheNextFrameIsDrawnInFull) {
    tick();
    tick();
    ASSERT_TRUE(renderer().lastFrameRepeated());
    renderer().redrawNextFrame();
    tick();
    EXPECT_FALSE(renderer().lastFrameRepeated());
    EXPECT_GT(renderer().lastFrameDrawCalls(), 0);
    tick();
    ASSERT_TRUE(renderer().lastFrameRepeated());
    renderer().keepRenderTargets();
    auto shown = tick();
    EXPECT_FALSE(renderer().lastFrameRepeated());
    EXPECT_TRUE(near(shown.at(120, 60), kRed)) << describe(shown.at(120, 60));
}

// A picture still decoding on a worker: the screen keeps the frame it has rather than the main
// thread waiting, and the first frame after the decode shows the picture.
TEST_F(StillFrameTest, AFrameWaitingForAPictureIsHeldUntilItsDecodeEnds) {
    std::string png = ::testing::TempDir() + "still-frame-blue.png";
    std::vector<unsigned char> blue(8 * 8 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    ASSERT_TRUE(eng::Image::savePNG(png, 8, 8, blue.data()));
    auto bytes = eng::FileUtils::instance().getData(png);
    ASSERT_TRUE(bytes);
    auto decode = std::make_shared<eng::DecodeJob>(std::move(*bytes));  // no worker takes it
    auto picture = eng::Sprite::createWithTexture(eng::Texture::createFromFile(png, 8, 8, decode));
    picture->setPosition(80, 100);
    renderer().setWaitsForPictures(false);
    tick();
    scene->addChild(picture);
    for (int i = 0; i < 2; ++i) {
        auto held = tick();
        EXPECT_TRUE(renderer().lastFrameRepeated()) << i;
        EXPECT_FALSE(decode->finished()) << "the frame decoded it";
        EXPECT_TRUE(near(held.at(80, 100), kBlack)) << describe(held.at(80, 100));
    }
    ASSERT_TRUE(decode->run());
    auto shown = tick();
    EXPECT_FALSE(renderer().lastFrameRepeated());
    EXPECT_TRUE(near(shown.at(80, 100), kBlue)) << describe(shown.at(80, 100));
    renderer().setWaitsForPictures(true);
}

}  // namespace
