// The eating stage of the decoration scene drawn on a real surface: what a bite does to the
// frozen picture of the food and to what the player sees.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "engine/render/RenderTexture.h"
#include "render/support/RenderHarness.h"

namespace {

using eng::Color4B;
using render_test::describe;
using render_test::near;

// Half the design size keeps the software renderer quick; the scene scales itself.
constexpr eng::Size kScreen{384, 512};
const char* const kCategories[] = {"syrupButton", "candyButton", "fruitButton", "snacksButton",
                                   "juiceButton"};
// The middle of the pancake stack (design point 360, 314).
constexpr eng::Vec2 kOnCake{180, 157};

render_test::Pixels held(eng::Node* node) {
    auto* texture = dynamic_cast<eng::RenderTexture*>(node);
    EXPECT_NE(texture, nullptr);
    if (!texture) return {};
    auto t = texture->getTexture();
    return render_test::textureRows(t->pixelsWide(), t->pixelsHigh(), texture->readPixels());
}

TEST(EatingPixels, ABiteLowersOnlyTheAlphaOfTheFoodAndShowsTheTableBeneath) {
    std::string why;
    auto harness = render_test::RenderHarness::open(kScreen, &why);
    if (!harness) GTEST_SKIP() << "no GL ES 2 context: " << why;
    GameOptions options;
    options.width = static_cast<int>(kScreen.width);
    options.height = static_cast<int>(kScreen.height);
    options.view = harness->sharedSurface();
    GameSession game(options);
    ASSERT_TRUE(game.start());
    game.advance(0.1);
    ASSERT_TRUE(game.gotoScreen("onDecoration"));
    game.advance(1.05);
    for (int c = 0; c < 5; ++c) {  // one free item of each kind on the plate
        ASSERT_TRUE(game.tap(kCategories[c])) << kCategories[c];
        if (c == 0) game.advance(1.0);  // the grid comes down
        ASSERT_TRUE(game.tap("item" + std::to_string((c + 1) * 100 + 2)));
        game.advance(1.1);
    }
    game.advance(2.0);
    ASSERT_TRUE(game.tap("nextButton"));
    game.advance(4.8);  // the arrow, then the tap-to-eat hint

    eng::Node* upper = game.find("upperTexture");
    eng::Node* lower = game.find("lowerTexture");
    ASSERT_TRUE(upper && lower);
    render_test::Pixels before = held(upper);
    game.tap(kOnCake);
    game.advance(0.1);
    render_test::Pixels after = held(upper);
    render_test::Pixels beneath = held(lower);
    ASSERT_EQ(after.rgba.size(), before.rgba.size());

    // Inside the bite the alpha drops and the colour stays as it was, to the last pixel.
    int eaten = 0, recoloured = 0;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            Color4B was = before.at(x, y), is = after.at(x, y);
            if (is.a < was.a) ++eaten;
            if ((is.r != was.r || is.g != was.g || is.b != was.b) && ++recoloured <= 5)
                ADD_FAILURE() << "colour changed at (" << x << "," << y << "): " << describe(was)
                              << " became " << describe(is);
        }
    }
    EXPECT_GT(eaten, 300) << "the bite took nothing";
    EXPECT_EQ(recoloured, 0);

    // On screen the bite's middle shows the table without the food.
    game.advance(1.0);  // the crumbs are gone
    render_test::Pixels frame = harness->frame();
    // The pictures cover a part of the screen: the bite's pixel in them is offset by its corner.
    int x = static_cast<int>(kOnCake.x), y = static_cast<int>(kOnCake.y);
    eng::Rect covered = upper->getWorldBoundingBox();
    int tx = x - static_cast<int>(covered.minX()), ty = y - static_cast<int>(covered.minY());
    EXPECT_EQ(after.at(tx, ty).a, 0);
    EXPECT_FALSE(near(before.at(tx, ty), beneath.at(tx, ty), 8)) << "no food to eat at the bite";
    EXPECT_TRUE(near(frame.at(x, y), beneath.at(tx, ty), 3))
        << describe(frame.at(x, y)) << " expected " << describe(beneath.at(tx, ty));

    // Both pictures have the glass opening, so the glass and the juice show through them.
    eng::Rect glass = game.find("glassFront")->getWorldBoundingBox();
    int gx = static_cast<int>(glass.midX() - covered.minX());
    int gy = static_cast<int>(glass.midY() - covered.minY());
    EXPECT_EQ(before.at(gx, gy).a, 0);
    EXPECT_EQ(beneath.at(gx, gy).a, 0);
}

}  // namespace
