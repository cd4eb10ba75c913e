// Pictures read from files share atlas pages, so sprites of different pictures go out together;
// the drawing order, the clips and the pictures' edges stay as they would be drawn one by one.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

// Clips its children to its own content rectangle, as a scroll view does.
class ClipNode : public eng::Node {
  public:
    bool drawsOwnChildren() const override { return true; }
    void draw(eng::Renderer& renderer, const eng::Affine& toWorld, float opacity) override {
        eng::Size s = getContentSize();
        renderer.pushClip(toWorld.applyRect({0, 0, s.width, s.height}));
        renderer.drawChildren(*this, toWorld, opacity);
        renderer.popClip();
    }
};

class BatchingTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        pictures = std::make_unique<render_test::PictureFolder>("atlas");
        ASSERT_TRUE(pictures->writeSolid("red.png", 8, 8, kRed));
        ASSERT_TRUE(pictures->writeSolid("blue.png", 8, 8, kBlue));
        ASSERT_TRUE(pictures->writeSolid("tall.png", 8, 300, kGreen));  // too big to share a page
    }
    void TearDown() override {
        pictures.reset();
        RenderTest::TearDown();
    }
    std::unique_ptr<render_test::PictureFolder> pictures;
};

struct Case {
    const char* name;
    std::vector<const char*> pictures;  // left to right, each overlapping the one before
    int clipFrom;                       // sprites from this one on are under a clip; -1: none
    int expectedDrawCalls;
};

TEST_F(BatchingTest, PicturesOfFilesShareADrawCallInTheirExactOrder) {
    const std::vector<Case> cases = {
        {"alternating small pictures", {"red.png", "blue.png", "red.png", "blue.png"}, -1, 1},
        {"a big picture between", {"red.png", "tall.png", "blue.png"}, -1, 3},
        {"a clip between", {"red.png", "blue.png", "red.png", "blue.png"}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene = eng::Scene::create();
        auto clip = std::make_shared<ClipNode>();
        clip->setContentSize({160, 120});
        scene->addChild(clip);
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            auto sprite = eng::Sprite::create(c.pictures[i]);
            ASSERT_NE(sprite, nullptr);
            // 8 wide, one every 6 pixels: each covers the right edge of the one before.
            sprite->setPosition(20.0f + 6 * static_cast<float>(i), 60);
            bool clipped = c.clipFrom >= 0 && static_cast<int>(i) >= c.clipFrom;
            (clipped ? static_cast<eng::Node&>(*clip) : *scene).addChild(sprite);
        }
        auto frame = harness->draw(*scene);
        EXPECT_EQ(harness->renderer().lastFrameDrawCalls(), c.expectedDrawCalls);
        // The overlap of sprites 0 and 1 (x 22..23) shows sprite 1.
        Color4B second = c.pictures[1] == std::string("red.png")    ? kRed
                         : c.pictures[1] == std::string("blue.png") ? kBlue
                                                                    : kGreen;
        EXPECT_TRUE(near(frame.at(23, 60), second)) << describe(frame.at(23, 60));
        EXPECT_TRUE(near(frame.at(17, 60), kRed)) << describe(frame.at(17, 60));
    }
}

// Scaled up, a packed picture's rim samples its own edge, never its neighbour in the page.
TEST_F(BatchingTest, APackedPictureScaledUpKeepsItsEdgesClean) {
    auto blue = eng::Sprite::create("blue.png");
    auto red = eng::Sprite::create("red.png");
    red->setScale(8);  // 64x64 over 48..112 x 28..92
    red->setPosition(80, 60);
    blue->setPosition(150, 110);
    scene->addChild(blue);
    scene->addChild(red);
    auto frame = harness->draw(*scene);
    EXPECT_EQ(harness->renderer().lastFrameDrawCalls(), 1);
    for (auto [x, y] : {std::pair{48, 60}, {111, 60}, {80, 28}, {80, 91}, {48, 28}, {111, 91}}) {
        EXPECT_TRUE(near(frame.at(x, y), kRed)) << x << "," << y << " " << describe(frame.at(x, y));
    }
    EXPECT_TRUE(near(frame.at(46, 60), kBlack)) << describe(frame.at(46, 60));
}

}  // namespace
