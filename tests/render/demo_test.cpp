// Renders a table of game pictures at the game's size, with two bites eaten out of the food, and
// saves the frame as a screenshot to look at: render_demo.png in the working directory, or the
// path in RENDER_DEMO_SHOT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Vec2;

struct Placement {
    const char* file;
    Vec2 position;
    float scale, rotation;
    unsigned char opacity;
};

// The table, drawn into both eating textures; the food only into the upper one.
const Placement kTable[] = {
    {"bg.png", {384, 512}, 1, 0, 255},
    {"table.png", {384, 301}, 1, 0, 255},
    {"screen3_plate.png", {384, 360}, 1, 0, 255},
};
const Placement kFood[] = {
    {"screen3_cake.png", {384, 380}, 1, 0, 255},
    {"screen3_syrup_1.png", {384, 400}, 1, 0, 255},
    {"screen3_fruit_3.png", {330, 420}, 1, -15, 255},
};
// Buttons and hints over everything.
const Placement kOverlay[] = {
    {"BT_Home.png", {70, 954}, 1, 0, 255},
    {"BT_Camera.png", {698, 954}, 1, 0, 255},
    {"BT_tap_to_eat.png", {384, 700}, 0.9f, 0, 200},
    {"Indication_Hand.png", {520, 560}, 1, 20, 255},
};
const Vec2 kBites[] = {{384, 380}, {470, 410}};

void place(eng::Node& parent, const Placement& p, int z = 0) {
    auto sprite = eng::Sprite::create(p.file);
    if (!sprite) return;  // pictures still arriving are left out
    sprite->setPosition(p.position);
    sprite->setScale(p.scale);
    sprite->setRotation(p.rotation);
    sprite->setOpacity(p.opacity);
    parent.addChild(sprite, z);
}

TEST(RenderDemo, DrawsATableWithBitesAtTheGameSize) {
    const eng::Size size{768, 1024};
    std::string why;
    auto harness = render_test::RenderHarness::open(size, &why);
    if (!harness) GTEST_SKIP() << "no GL ES 2 context: " << why;
    eng::FileUtils::instance().setResourceDir(PANCAKE_RESOURCES);
    if (!eng::FileUtils::instance().isFileExist("bg.png")) GTEST_SKIP() << "no pictures yet";

    auto table = eng::Node::create();
    for (const auto& p : kTable) place(*table, p);
    auto food = eng::Node::create();
    for (const auto& p : kFood) place(*food, p);

    auto lower = eng::RenderTexture::create(768, 1024);
    lower->clear({0, 0, 0, 1});
    lower->draw(*table);
    auto upper = eng::RenderTexture::create(768, 1024);
    upper->clear({0, 0, 0, 1});
    upper->draw(*table);
    upper->draw(*food);
    auto bite = eng::Sprite::create("eating.png");
    ASSERT_TRUE(bite);
    bite->setBlendFunc({eng::BlendFunc::kZero, eng::BlendFunc::kOneMinusSrcAlpha});
    bite->setColorMask({false, false, false, true});
    for (Vec2 at : kBites) {
        bite->setPosition(at);
        upper->draw(*bite);
    }

    auto scene = eng::Scene::create();
    for (auto* rt : {lower.get(), upper.get()}) rt->setPosition(384, 512);
    scene->addChild(lower, 10);
    scene->addChild(upper, 11);
    for (const auto& p : kOverlay) place(*scene, p, 12);
    render_test::Pixels frame = harness->draw(*scene);

    // Through a bite the plate of the lower texture shows; beside it the upper one's food.
    auto lowerRows = render_test::textureRows(768, 1024, lower->readPixels());
    auto upperRows = render_test::textureRows(768, 1024, upper->readPixels());
    EXPECT_TRUE(render_test::near(frame.at(384, 380), lowerRows.at(384, 380)))
        << render_test::describe(frame.at(384, 380));
    EXPECT_EQ(upperRows.at(384, 380).a, 0);
    EXPECT_TRUE(render_test::near(frame.at(300, 380), upperRows.at(300, 380)))
        << render_test::describe(frame.at(300, 380));

    const char* env = std::getenv("RENDER_DEMO_SHOT");
    std::string shot = std::filesystem::absolute(env ? env : "render_demo.png").string();
    ASSERT_TRUE(harness->surface().saveScreenshot(shot));
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(shot));
    EXPECT_EQ(saved.width(), 768);
    EXPECT_EQ(saved.height(), 1024);
    std::cout << "render demo: " << shot << ", " << harness->renderer().lastFrameDrawCalls()
              << " draw calls\n";
    eng::TextureCache::instance().removeAll();
}

}  // namespace
