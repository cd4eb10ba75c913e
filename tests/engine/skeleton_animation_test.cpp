/*
 * Checks the skeleton player from file loading to drawn quads, on a small rig whose poses can be
 * worked out by hand. The fixture writes the JSON skeleton, the atlas and its page into the
 * resource folder, and rig() loads them and adds the node to the scene. From there setAnimation
 * picks an animation, run() advances time, and the tests read the bones' local and world values or
 * draw into a recording renderer. Angles are in degrees, counter-clockwise with y pointing up,
 * while texture v runs down the page.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "support/ResourceFolderScene.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Observer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

namespace {

namespace fs = std::filesystem;
using eng::SkeletonAnimation;
using eng::Vec2;

constexpr float kPi = 3.14159265f;

// An arm turned a quarter up from the root, a hand at the end of it; "wave" swings the arm a
// further quarter turn in 1 s and slides the hand 20 px along the arm in 2 s.
const char* kSkeleton = R"({
  "skeleton": {"width": 200, "height": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 100, "y": 0, "rotation": 90, "length": 50},
    {"name": "hand", "parent": "arm", "x": 50, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "box"},
    {"name": "hand", "bone": "hand", "attachment": "dot"},
    {"name": "empty", "bone": "root"}
  ],
  "skins": {"default": {
    "body": {"box": {"x": 0, "y": 10, "rotation": 90, "width": 40, "height": 20}},
    "hand": {"dot": {"width": 10, "height": 10}}
  }},
  "animations": {
    "wave": {"bones": {
      "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
      "hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 20, "y": 0}],
               "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}]}
    }},
    "still": {}
  }
})";

// Page 64x32: the box at the top-left, the dot trimmed from 16x16 to 8x8 at offset (4, 4).
const char* kAtlas = R"(
page.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 40, 20
  orig: 40, 20
  offset: 0, 0
  index: -1
dot
  rotate: false
  xy: 48, 8
  size: 8, 8
  orig: 16, 16
  offset: 4, 4
  index: -1
)";

// Allows 0.001 on each axis, since rotated positions go through float sines and cosines; what
// names the point that failed.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

class SkeletonAnimationTest : public ResourceFolderScene {
  protected:
    void SetUp() override {
        // Has to come first, because write and dir used below belong to the base class.
        ResourceFolderScene::SetUp();
        write("rig.json", kSkeleton);
        write("rig.atlas", kAtlas);
        // Plain opaque white, with the name and size that the atlas gives for its page.
        std::vector<unsigned char> page(64 * 32 * 4, 255);
        ASSERT_TRUE(eng::Image::savePNG(dir + "/page.png", 64, 32, page.data()));
    }
    // A failed load is recorded as a failure here and returned as null. The node joins the scene
    // so that run() moves its animation on.
    std::shared_ptr<SkeletonAnimation> rig(float scale = 1) {
        auto node = SkeletonAnimation::createWithJsonFile("rig.json", "rig.atlas", scale);
        EXPECT_NE(node, nullptr);
        if (node) scene->addChild(node);
        return node;
    }
};

// A bone's offset is turned by its parent's world rotation before it is added: the arm's 90° makes
// (50, 0) into (0, 50), and the arm's own (100, 0) gives (100, 50) for the hand.
TEST_F(SkeletonAnimationTest, SetupPoseComposesBonesParentToChild) {
    auto node = rig();
    ASSERT_NE(node, nullptr);
    const auto* arm = node->findBone("arm");
    const auto* hand = node->findBone("hand");
    ASSERT_TRUE(arm && hand);
    expectNear(arm->worldPosition(), {100, 0}, "arm");
    EXPECT_NEAR(arm->worldRotation(), 90, 1e-3);
    // 50 px along an arm that points up (counter-clockwise from the x axis).
    expectNear(hand->worldPosition(), {100, 50}, "hand");
    EXPECT_NEAR(hand->worldRotation(), 90, 1e-3);
    EXPECT_EQ(node->findBone("nose"), nullptr);

    auto doubled = rig(2);
    ASSERT_NE(doubled, nullptr);
    // The load scale multiplies lengths but not angles: (100, 50) becomes (200, 100), and the
    // skeleton's width goes from 200 to 400.
    expectNear(doubled->findBone("hand")->worldPosition(), {200, 100}, "scaled hand");
    EXPECT_FLOAT_EQ(doubled->getData().width, 400);
}

TEST_F(SkeletonAnimationTest, KeyframesInterpolateOnTopOfTheSetupPose) {
    auto node = rig();
    ASSERT_TRUE(node->setAnimation(0, "wave", false));
    // The latest key of the whole animation sets its length: the arm ends at 1 s, the hand at 2 s.
    EXPECT_FLOAT_EQ(node->getAnimationDuration(), 2);
    run(0.5);
    // These pointers are read again after the second run without a new lookup, so the player must
    // update its bones in place.
    const auto* arm = node->findBone("arm");
    const auto* hand = node->findBone("hand");
    EXPECT_NEAR(arm->rotation, 90 + 45, 1e-3);  // setup + half of 90
    EXPECT_NEAR(arm->worldRotation(), 135, 1e-3);
    EXPECT_NEAR(hand->x, 50 + 5, 1e-3);     // setup + a quarter of 20
    EXPECT_NEAR(hand->scaleX, 1.5f, 1e-4);  // setup 1 times a quarter of the way to 3
    // A quarter of the way from 1 down to 0.5: 1 - 0.5 / 4 = 0.875.
    EXPECT_NEAR(hand->scaleY, 0.875f, 1e-4);
    float r = 135 * kPi / 180;
    // The hand is now 55 px out on an arm at 135°, so it stands at about (100 - 38.9, 38.9) =
    // (61.1, 38.9).
    expectNear(hand->worldPosition(), {100 + 55 * std::cos(r), 55 * std::sin(r)}, "hand");

    // Played once: it holds its last pose.
    run(2.5);
    // Time has passed both last keys, which gives 90 + 90 here and 50 + 20 below. The arm's keys
    // end a second before the hand's, and it must keep its last value meanwhile.
    EXPECT_NEAR(arm->rotation, 180, 1e-3);
    EXPECT_NEAR(hand->x, 70, 1e-3);
    EXPECT_TRUE(node->isAnimationComplete());
}

TEST_F(SkeletonAnimationTest, LoopingWrapsToTheStart) {
    auto node = rig();
    ASSERT_TRUE(node->setAnimation(0, "wave", true));
    run(2.5);  // half a second into the second round
    // 2.5 s wraps to 0.5 s, so the pose is the one a single play has at that time: 90 + 45 and 50
    // + 5.
    EXPECT_NEAR(node->findBone("arm")->rotation, 135, 1e-2);
    EXPECT_NEAR(node->findBone("hand")->x, 55, 1e-2);
    // A looping animation doesn't count as complete, even after a full round.
    EXPECT_FALSE(node->isAnimationComplete());

    // Starting again begins from the first key.
    ASSERT_TRUE(node->setAnimation(0, "wave", true));
    // No run() comes in between, so setAnimation itself has to put the bones into the first pose.
    EXPECT_NEAR(node->findBone("arm")->rotation, 90, 1e-3);
}

TEST_F(SkeletonAnimationTest, UnknownAnimationOrTrackIsIgnoredWithALog) {
    auto node = rig();
    ASSERT_TRUE(node->setAnimation(0, "wave", false));
    run(0.5);
    // Cleared so that just the two refusals below are counted, one line for each.
    logs.clear();
    EXPECT_FALSE(node->setAnimation(0, "dance", true));
    EXPECT_FALSE(node->setAnimation(1, "wave", true));
    EXPECT_EQ(logs.size(), 2u);
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0].find("dance"), std::string::npos);
    EXPECT_EQ(node->getCurrentAnimation(), "wave");
    EXPECT_NEAR(node->getAnimationTime(), 0.5f, 1e-4);  // still running as before
    run(0.5);
    // Time goes on from 0.5 s to 1 s, where the arm has its full 90 on top of the setup's 90.
    EXPECT_NEAR(node->findBone("arm")->rotation, 180, 1e-3);
}

TEST_F(SkeletonAnimationTest, DrawsSlotsInOrderAsOneBatch) {
    auto node = rig();
    RecordingRenderer renderer;
    // With the identity transform the quads come out in the skeleton's own coordinates.
    node->draw(renderer, eng::Affine{}, 1);
    // Both pictures lie on the same atlas page, which lets them share a batch.
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& quads = renderer.batches[0].quads;
    ASSERT_EQ(quads.size(), 2u);  // the empty slot shows nothing

    // The box, 40x20, stood up by its 90° counter-clockwise turn, centred at (0, 10).
    const eng::Quad& box = quads[0];
    // Corners go bottom-left, bottom-right, top-left, top-right in the picture's own frame. The
    // local corner (-20, -10) turns to (10, -20), and the attachment's offset (0, 10) moves it to
    // (10, -10).
    expectNear(box.pos[0], {10, -10}, "box bottom-left corner");
    expectNear(box.pos[3], {-10, 30}, "box top-right corner");
    // v is measured from the top of the page, so the picture's bottom edge has the larger value,
    // 20 / 32, and its top edge has 0.
    expectNear(box.uv[0], {0, 20.0f / 32}, "box uv bottom-left");
    expectNear(box.uv[3], {40.0f / 64, 0}, "box uv top-right");

    // The dot keeps the middle half of its 10x10 box (8 of 16 pixels kept), on the hand, which
    // points up: the picture's x axis runs up the screen.
    const eng::Quad& dot = quads[1];
    // The trim is even, 4 + 8 + 4 = 16 pixels, so the centre stays on the hand. The midpoint of
    // two opposite corners gives it whatever the rotation.
    expectNear((dot.pos[0] + dot.pos[3]) / 2, {100, 50}, "dot centre");
    // The drawn width is 10 * 8 / 16 = 5, and the hand's 90° turns it from the x axis to the y
    // axis.
    expectNear(dot.pos[1] - dot.pos[0], {0, 5}, "dot width along the hand");
    expectNear(dot.uv[0], {48.0f / 64, 16.0f / 32}, "dot uv bottom-left");

    // The node's own transform and opacity apply on top.
    node->setPosition(300, 200);
    node->setScale(2);
    // A second renderer leaves the first one's quads alone, which dot still refers to.
    RecordingRenderer placed;
    node->draw(placed, node->getNodeToWorldTransform(), 0.5f);
    ASSERT_EQ(placed.batches.size(), 1u);
    // The dot's corner was at (102.5, 47.5), so it lands at (300 + 205, 200 + 95) = (505, 295).
    expectNear(placed.batches[0].quads[1].pos[0], Vec2(300, 200) + dot.pos[0] * 2, "placed dot");
    EXPECT_FLOAT_EQ(placed.batches[0].quads[1].color.a, 0.5f);
    // Red falls together with alpha: the opacity is multiplied into the colour as well.
    EXPECT_FLOAT_EQ(placed.batches[0].quads[1].color.r, 0.5f);
}

TEST_F(SkeletonAnimationTest, RotatedAtlasRegionsTurnTheirTextureCoordinates) {
    auto atlas = eng::TextureAtlas::parse(
        "\npage.png\nsize: 100,50\nside\n  rotate: true\n"
        "  xy: 10, 20\n  size: 30, 20\n");
    ASSERT_TRUE(atlas.has_value());
    const auto* side = atlas->findRegion("side");
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->rotated);
    EXPECT_EQ(side->original, eng::Size(30, 20));  // no orig line: the size itself
    Vec2 uv[4];
    // The stored block swaps the listed width and height, so u goes from 10 / 100 to (10 + 20) /
    // 100 and v from 20 / 50 to (20 + 30) / 50.
    atlas->regionUVs(*side, uv);
    // 30x20 picture stored 20 wide and 30 high from (10, 20); its bottom-left corner is the
    // stored block's top-left.
    expectNear(uv[0], {0.1f, 0.4f}, "bottom-left");
    expectNear(uv[1], {0.1f, 1.0f}, "bottom-right");
    expectNear(uv[2], {0.3f, 0.4f}, "top-left");
    expectNear(uv[3], {0.3f, 1.0f}, "top-right");
}

TEST_F(SkeletonAnimationTest, DamagedFilesGiveNull) {
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        // Changes just the first match. If the text isn't found, replace throws std::out_of_range,
        // so a case can't quietly run on an unchanged rig.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    auto replaced = [&](const std::string& from, const std::string& to) {
        return replace(kSkeleton, from, to);
    };
    // Apart from the first two, each text is the good rig with one fault put in. The last case
    // renames the slot's attachment and the skin's entry together, so that the skin lookup
    // succeeds and the atlas lookup is the one to fail.
    const std::pair<const char*, std::string> skeletons[] = {
        {"not json", "{\"bones\": ["},
        {"no bones", "{\"slots\": []}"},
        {"unknown parent", replaced("\"parent\": \"root\"", "\"parent\": \"torso\"")},
        {"bone named twice",
         replaced("\"name\": \"hand\", \"parent\"", "\"name\": \"arm\", \"parent\"")},
        {"slot on no bone", replaced("\"bone\": \"hand\"", "\"bone\": \"foot\"")},
        {"number that is text", replaced("\"x\": 100", "\"x\": \"100\"")},
        {"animated unknown bone", replaced("\"arm\": {\"rotate\"", "\"leg\": {\"rotate\"")},
        {"keys not a list",
         replaced("[{\"time\": 0, \"angle\": 0}, {\"time\": 1, \"angle\": 90}]", "7")},
        {"attachment not in skin", replaced("\"attachment\": \"dot\"", "\"attachment\": \"star\"")},
        {"picture not in atlas", replace(replaced("\"dot\": {\"width\"", "\"star\": {\"width\""),
                                         "\"attachment\": \"dot\"", "\"attachment\": \"star\"")},
    };
    for (auto& [what, text] : skeletons) {
        write("bad.json", text);
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile("bad.json", "rig.atlas"), nullptr) << what;
    }
    // The skeleton is the good one here, so the atlas alone has to make the load fail.
    const std::pair<const char*, std::string> atlases[] = {
        {"region without xy", "\npage.png\nsize: 64,32\nbox\n  size: 40, 20\n"},
        {"bad numbers", "\npage.png\nbox\n  xy: 0, zero\n  size: 40, 20\n"},
        {"settings before a page", "size: 64,32\n"},
        {"empty", ""},
    };
    for (auto& [what, text] : atlases) {
        write("bad.atlas", text);
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile("rig.json", "bad.atlas"), nullptr) << what;
    }
    logs.clear();
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("gone.json", "rig.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile("rig.json", "gone.atlas"), nullptr);
    // A missing file gives one log line, whether it is the skeleton or the atlas.
    EXPECT_EQ(logs.size(), 2u);
}

TEST_F(SkeletonAnimationTest, GameLoadingAnimationLoadsAndPlays) {
    // The files are named relative to the resource folder, so the switch has to come before the
    // load.
    eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES);
    if (!fs::exists(fs::path(PANCAKE_RESOURCES) / "food_loading_screen.json"))
        GTEST_SKIP() << "no loading animation in the resources yet";
    auto node = SkeletonAnimation::createWithJsonFile("food_loading_screen.json",
                                                      "food_loading_screen.atlas", 1);
    ASSERT_NE(node, nullptr);
    scene->addChild(node);
    ASSERT_TRUE(node->setAnimation(0, "loading_ani", false));
    EXPECT_GT(node->getAnimationDuration(), 0);
    // Goes half a second past the end, so that completion doesn't depend on rounding at the last
    // frame.
    run(node->getAnimationDuration() + 0.5);
    EXPECT_TRUE(node->isAnimationComplete());
    RecordingRenderer renderer;
    node->draw(renderer, eng::Affine{}, 1);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_GT(renderer.batches[0].quads.size(), 5u);
}

}  // namespace
