// Two fingers on the glass at once: the scene follows the first finger down, and a second finger
// neither moves nor lets go of what the first one holds, in both levels and while eating.
#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioRunner.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "game/GameState.h"
#include "scenes/decoration/Decoration.h"
#include "support/Harness.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFirst = 0, kSecond = 1;

eng::Node* node(const std::string& name) {
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    return scene ? scene->findDescendantByName(name) : nullptr;
}

eng::Vec2 centre(Harness& h, const std::string& name) {
    eng::Vec2 p;
    EXPECT_TRUE(h->centreOf(name, p)) << name;
    return p;
}

TEST(TwoFingers, TheSecondFingerNeitherCarriesNorDropsTheBattersIngredient) {
    Harness h;
    h.start();
    h.enter("onPancake_Level1");
    h->advance(0.5);
    const eng::Vec2 held{420, 800}, bowl{236, 453};
    h->down(centre(h, "flourContainer"), kFirst);
    h->move(held, 0.2, kFirst);

    h->down({100, 700}, kSecond);  // on the bowl's side of the table
    h->move(bowl, 0.3, kSecond);
    EXPECT_EQ(node("flourContainer")->getPosition(), held) << "the second finger moved it";
    h->up(kSecond);
    h->advance(0.6);
    EXPECT_EQ(node("flourContainer")->getPosition(), held) << "the second finger let it go";

    h->move(bowl, kFrame, kFirst);
    h->up(kFirst);
    h->advance(1);
    EXPECT_EQ(node("flourContainer")->getRotation(), -60) << "the first finger cannot pour";
}

// The first finger holds the flour while a second one opens the more-games list from the menu
// bar: the list takes the touches, so the flour goes home at once instead of hanging in the air.
TEST(TwoFingers, AMoreGamesListOpenedByASecondFingerSendsTheHeldFlourHome) {
    GameOptions online;
    online.feed = "http://127.0.0.1:9";  // online; the list's own requests fail, that is fine
    Harness h(online);
    h.start();
    h.enter("onPancake_Level1");
    GameState::live().feed.isLoadMoreGames = true;
    h->advance(0.5);
    eng::Vec2 rest = node("flourContainer")->getPosition();
    h->down(centre(h, "flourContainer"), kFirst);
    h->move({420, 800}, 0.2, kFirst);
    h->tap(centre(h, "moreGamesButton"), kSecond);
    ASSERT_NE(h->find("moreGamesList"), nullptr);
    h->advance(0.6);
    EXPECT_EQ(node("flourContainer")->getPosition(), rest);
    h->move({300, 700}, 0.2, kFirst);
    h->up(kFirst);
    EXPECT_EQ(node("flourContainer")->getPosition(), rest);
}

TEST(TwoFingers, TheSecondFingerNeitherScoopsWithTheSpoonNorLetsItGo) {
    Harness h;
    h.start();
    h.enter("onPancake_Level2");
    auto tap = [&](const char* name, int times) {
        for (int i = 0; i < times; ++i) h->tap(centre(h, name));
    };
    tap("onOffButton", 1);
    tap("increaseButton", 4);
    h->advance(0.7);
    h->drag(centre(h, "butter"), {400, 470}, 0.5);
    h->advance(4);
    tap("increaseButton", 2);
    h->advance(1.2);

    const eng::Vec2 held{450, 750}, scoop{660, 490};
    h->down(centre(h, "spoon"), kFirst);
    h->move(held, kFrame, kFirst);  // in one step: the bowl is right beside the spoon
    h->down({100, 800}, kSecond);
    h->move(scoop, 0.3, kSecond);
    EXPECT_EQ(node("spoon")->getPosition(), held);
    EXPECT_EQ(node("spoon")->getTag(), 0) << "scooped by the second finger";
    h->up(kSecond);
    h->advance(1);
    EXPECT_EQ(h.soundCount("effect", "play", "tool_back_to_place.mp3"), 0);
    EXPECT_EQ(node("spoon")->getPosition(), held);

    h->move(scoop, 0.2, kFirst);
    h->up(kFirst);
    h->advance(1);
    EXPECT_EQ(node("spoon")->getTag(), 1) << "the first finger cannot scoop";
}

TEST(TwoFingers, ABiteWithASecondFingerWhileDrinkingNeitherCountsNorEndsTheSip) {
    Harness h;
    h.start();
    h.enter("onDecoration");
    h->advance(0.45);
    ASSERT_EQ(h.decorateWithOneOfEach(), "");
    ASSERT_TRUE(h->tap("nextButton"));
    h->advance(4.8);
    auto* scene = screenLayer<Decoration>();
    ASSERT_NE(scene, nullptr);

    h->down({665, 437}, kFirst);  // on the glass
    h->advance(0.2);
    h->tap({360, 314}, kSecond);  // on the pancakes
    EXPECT_EQ(scene->bites(), 0);
    EXPECT_EQ(h.soundCount("effect", "play", "eat_sound_effect.mp3"), 0);
    h->advance(0.8);
    EXPECT_EQ(scene->drinks(), 1) << "the second finger's lift ended the sip";
    h->up(kFirst);

    h->tap({360, 314}, kSecond);  // alone on the glass now, it is the first finger
    EXPECT_EQ(scene->bites(), 1);
}

// Scenarios pick the finger by a line of its own; a finger that is no small whole number stops
// the scenario at its line.
TEST(TwoFingers, TheScenarioFingerLineTakesOnlyASmallWholeNumber) {
    for (const char* line : {"finger", "finger 10", "finger -1", "finger 1.5", "finger 1 2"}) {
        SCOPED_TRACE(line);
        Harness h;
        ScenarioRunner runner(h.game());
        EXPECT_FALSE(runner.runText(std::string(line) + "\n", "bad.txt"));
        EXPECT_EQ(runner.error().rfind("bad.txt:1: ", 0), 0u) << runner.error();
    }
    Harness h;
    ScenarioRunner runner(h.game());
    EXPECT_TRUE(runner.runText("finger 9\ndown 300 300\nfinger 0\ntap 500 500\nfinger 9\nup\n"))
        << runner.error();
}

}  // namespace
