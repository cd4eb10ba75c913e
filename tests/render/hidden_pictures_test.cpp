// What the screen shows beneath an opaque picture is left out of the frame: its picture is not
// uploaded (nor waited for), and the frame's pixels are what drawing it would have given.
#include <gtest/gtest.h>
#include <stdlib.h>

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

class HiddenPicturesTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        pictures = std::make_unique<render_test::PictureFolder>("hidden");
    }
    void TearDown() override {
        RenderTest::TearDown();
        pictures.reset();
    }
    // A picture file of one colour; `seeThroughPixel` makes its first pixel half transparent.
    void writePicture(const std::string& name, int w, int h, Color4B colour,
                      bool seeThroughPixel = false) {
        std::vector<unsigned char> rgba;
        for (int i = 0; i < w * h; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, 255});
        if (seeThroughPixel) rgba[3] = 128;
        ASSERT_TRUE(pictures->write(name, w, h, rgba));
    }
    eng::TextureCache& cache = eng::TextureCache::instance();
    std::unique_ptr<render_test::PictureFolder> pictures;
};

TEST_F(HiddenPicturesTest, APictureBeneathAnOpaqueOneIsLeftOutOnlyWhenWhollyCovered) {
    // The screen is 160 x 120; the picture beneath, 60 x 30, is at its centre. A cover over
    // 256 pixels on a side has a GL texture of its own; drawn 200 pixels wide.
    const struct Case {
        const char* what;
        int coverW, coverH;
        bool seeThroughPixel;
        unsigned char opacity;
        float rotation, coverX;
        bool coverOver, hidden;
    } cases[] = {
        {"an opaque picture over the whole screen", 300, 200, false, 255, 0, 80, true, true},
        {"one half-transparent pixel in it", 300, 200, true, 255, 0, 80, true, false},
        {"drawn at half opacity", 300, 200, false, 128, 0, 80, true, false},
        {"turned a little", 300, 200, false, 255, 5, 80, true, false},
        {"the picture beneath sticking out past its edge", 300, 200, false, 255, 0, -10, true,
         false},
        {"a small one, placed in an atlas page", 250, 250, false, 255, 0, 80, true, false},
        {"drawn beneath rather than over", 300, 200, false, 255, 0, 80, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache.removeAll();
        writePicture("beneath.png", 60, 30, kRed);
        writePicture("cover.png", c.coverW, c.coverH, kBlue, c.seeThroughPixel);
        auto shown = eng::Scene::create();
        auto beneath = eng::Sprite::create("beneath.png");
        auto cover = eng::Sprite::create("cover.png");
        ASSERT_TRUE(beneath && cover);
        beneath->setPosition(80, 60);
        cover->setPosition(c.coverX, 60);
        cover->setScale(200.0f / static_cast<float>(c.coverW));  // 200 pixels wide
        cover->setOpacity(c.opacity);
        cover->setRotation(c.rotation);
        shown->addChild(beneath, c.coverOver ? 0 : 1);
        shown->addChild(cover, c.coverOver ? 1 : 0);
        eng::Director::getInstance()->runWithScene(shown);
        render_test::Pixels frame = harness->tick(1.0 / 60);
        bool uploaded = beneath->getTexture()->glName() != 0;
        EXPECT_EQ(uploaded, !c.hidden);
        Color4B centre = frame.at(80, 60);
        if (c.hidden) {
            EXPECT_TRUE(near(centre, kBlue)) << describe(centre);
        }
        if (!c.coverOver || c.opacity < 255) {
            EXPECT_GT(centre.r, 100) << "the picture beneath shows: " << describe(centre);
        }
        eng::Director::getInstance()->reset();
    }
}

}  // namespace
