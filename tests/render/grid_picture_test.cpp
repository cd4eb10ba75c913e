// A grid in waves keeps its children's picture while it stays the same: the texture pass runs
// only when what the children show changes, always before the screen is drawn. A grid over one
// plain picture warps that picture itself, with no texture pass at all.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/grid/NodeGrid.h"
#include "engine/grid/Waves3D.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;
using render_test::solidTexture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr double kFrame = 1.0 / 60;

class GridPictureTest : public render_test::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        eng::Director::getInstance()->runWithScene(scene);
        auto g = eng::NodeGrid::create(eng::Rect(0, 0, 80, 60));
        g->setPosition(40, 30);  // the grid covers 40..120 x 30..90 of the screen
        auto p = eng::Sprite::createWithTexture(solidTexture(80, 60, kRed));
        p->setPosition(40, 30);
        picture = p.get();
        g->addChild(p);
        // A second child (clear, in a corner): the grid needs its children's picture.
        auto mark = eng::Sprite::createWithTexture(solidTexture(4, 4, {0, 0, 0, 0}));
        mark->setPosition(2, 2);
        secondChild = mark.get();
        g->addChild(mark);
        grid = g.get();
        scene->addChild(g);
        grid->runAction(eng::RepeatForever::create(eng::Waves3D::create(1, {8, 6}, 2, 4)));
    }
    // How many framebuffers the frame drew into: 2 when the grid's picture was drawn again.
    size_t targetsOfNextFrame(render_test::Pixels* frame = nullptr) {
        render_test::Pixels f = harness->tick(kFrame);
        if (frame) *frame = f;
        const auto& targets = harness->renderer().lastFrameTargets();
        EXPECT_FALSE(targets.empty());
        if (!targets.empty()) {
            EXPECT_EQ(targets.back(), harness->surface().framebuffer()) << "the screen is not last";
        }
        return targets.size();
    }
    eng::NodeGrid* grid = nullptr;
    eng::Sprite* picture = nullptr;
    eng::Sprite* secondChild = nullptr;
};

TEST_F(GridPictureTest, ThePictureIsDrawnAgainOnlyWhenWhatTheChildrenShowChanges) {
    EXPECT_EQ(targetsOfNextFrame(), 2u) << "the first frame of the waves draws the picture";
    render_test::Pixels frame;
    // The waves move in these frames but the children do not change, so the screen is the only
    // target.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(targetsOfNextFrame(&frame), 1u) << "frame " << i;
    EXPECT_TRUE(near(frame.at(80, 60), kRed, 8)) << describe(frame.at(80, 60));

    struct Change {
        const char* name;
        std::function<void(eng::Sprite&)> apply;
        Color4B centre;
    };
    // The changes add up on the same sprite. The flip leaves plain green looking the same, so only
    // the count of targets shows that it was noticed. Opacity 128 over black turns 255 into 128.
    // Moved to x 200, the sprite spans 160..240, outside the grid's 0..80, and black remains.
    const std::vector<Change> changes = {
        {"a new picture", [](eng::Sprite& s) { s.setTexture(solidTexture(80, 60, kGreen)); },
         kGreen},
        {"a flip", [](eng::Sprite& s) { s.setFlippedX(true); }, kGreen},
        {"half transparent", [](eng::Sprite& s) { s.setOpacity(128); }, {0, 128, 0, 255}},
        {"moved away", [](eng::Sprite& s) { s.setPosition(200, 30); }, {0, 0, 0, 255}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(*picture);
        EXPECT_EQ(targetsOfNextFrame(&frame), 2u);
        EXPECT_TRUE(near(frame.at(80, 60), c.centre, 8)) << describe(frame.at(80, 60));
        // The next frame is back to one target: a change costs one new picture, not one for each
        // frame after it.
        EXPECT_EQ(targetsOfNextFrame(), 1u);
    }
}

TEST_F(GridPictureTest, AChildFlippingToAndFroIsDrawnOnceInEachLook) {
    // Red on the left half, green on the right: a flip shows which way it faces.
    picture->setTexture(
        render_test::paintedTexture(80, 60, [](int x, int) { return x < 40 ? kRed : kGreen; }));
    EXPECT_EQ(targetsOfNextFrame(), 2u) << "the first frame of the waves draws the picture";
    render_test::Pixels frame;
    for (int flip = 1; flip <= 6; ++flip) {
        SCOPED_TRACE("flip " + std::to_string(flip));
        bool flipped = flip % 2 == 1;
        picture->setFlippedX(flipped);
        // Only the first flip shows a look not seen before.
        EXPECT_EQ(targetsOfNextFrame(&frame), flip == 1 ? 2u : 1u);
        Color4B left = flipped ? kGreen : kRed, right = flipped ? kRed : kGreen;
        EXPECT_TRUE(near(frame.at(55, 60), left, 8)) << describe(frame.at(55, 60));
        EXPECT_TRUE(near(frame.at(105, 60), right, 8)) << describe(frame.at(105, 60));
        EXPECT_EQ(targetsOfNextFrame(), 1u) << "held while it stays";
    }
    // A look of its own is drawn again, and so is one of the two once it has been pushed out.
    picture->setOpacity(128);
    EXPECT_EQ(targetsOfNextFrame(), 2u);
    picture->setOpacity(255);
    EXPECT_EQ(targetsOfNextFrame(), 1u) << "still kept: the unflipped look";
    picture->setFlippedX(true);
    EXPECT_EQ(targetsOfNextFrame(&frame), 2u) << "pushed out by the half-transparent one";
    EXPECT_TRUE(near(frame.at(55, 60), kGreen, 8)) << describe(frame.at(55, 60));
}

TEST_F(GridPictureTest, OnePlainPictureIsWarpedItselfWhateverItShows) {
    secondChild->removeFromParent();
    picture->setTexture(
        render_test::paintedTexture(80, 60, [](int x, int) { return x < 40 ? kRed : kGreen; }));
    render_test::Pixels frame;
    struct Look {
        const char* name;
        std::function<void(eng::Sprite&)> apply;
        Color4B left, right;
    };
    const std::vector<Look> looks = {
        {"as drawn", [](eng::Sprite&) {}, kRed, kGreen},
        {"flipped", [](eng::Sprite& s) { s.setFlippedX(true); }, kGreen, kRed},
        {"flipped back", [](eng::Sprite& s) { s.setFlippedX(false); }, kRed, kGreen},
        {"a new picture", [](eng::Sprite& s) { s.setTexture(solidTexture(80, 60, kGreen)); },
         kGreen, kGreen},
        {"upside down", [](eng::Sprite& s) { s.setFlippedY(true); }, kGreen, kGreen},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        look.apply(*picture);
        EXPECT_EQ(targetsOfNextFrame(&frame), 1u) << "no texture pass";
        EXPECT_TRUE(near(frame.at(55, 60), look.left, 8)) << describe(frame.at(55, 60));
        EXPECT_TRUE(near(frame.at(105, 60), look.right, 8)) << describe(frame.at(105, 60));
    }
    // Part of the picture only (a frame of a sheet): the grid shows that part.
    picture->setTexture(
        render_test::paintedTexture(160, 60, [](int x, int) { return x < 80 ? kRed : kGreen; }));
    picture->setFlippedY(false);
    picture->setTextureRect(eng::Rect(80, 0, 80, 60));
    EXPECT_EQ(targetsOfNextFrame(&frame), 1u);
    EXPECT_TRUE(near(frame.at(55, 60), kGreen, 8)) << describe(frame.at(55, 60));
    // Not plain any more (half transparent): its picture is drawn into a texture again.
    picture->setOpacity(128);
    EXPECT_EQ(targetsOfNextFrame(&frame), 2u);
    EXPECT_TRUE(near(frame.at(80, 60), {0, 128, 0, 255}, 8)) << describe(frame.at(80, 60));
}

}  // namespace
