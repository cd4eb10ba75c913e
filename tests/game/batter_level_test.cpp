#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "game/GameState.h"
#include "scenes/cooking/Pancake_Level1.h"
#include "support/Harness.h"

// The batter level played through the game harness on a 768 x 1024 screen (sx = sy = smin = 1,
// so design points are screen points).
namespace {

constexpr double kFrame = 1.0 / 60;
const eng::Vec2 kBowl{236, 453};      // the hidden drop area on the bowl's rim
const eng::Vec2 kAway{420, 800};      // over the wall, far from the bowl
const eng::Vec2 kToolRest{593, 346};  // where every ingredient waits to be taken

GameOptions sized(int width, int height) {
    GameOptions o;
    o.width = width;
    o.height = height;
    return o;
}

Pancake_Level1* level() {
    return screenLayer<Pancake_Level1>();
}

// Any node of the level, seen or not.
eng::Sprite* sprite(const std::string& name) {
    auto* l = level();
    return l ? dynamic_cast<eng::Sprite*>(l->findDescendantByName(name)) : nullptr;
}

std::string picture(const std::string& name) {
    auto* s = sprite(name);
    return s ? s->getFileName() : std::string("<no " + name + ">");
}

void expectAt(const std::string& name, eng::Vec2 p, const char* when, float tolerance = 0.01f) {
    auto* s = sprite(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_NEAR(s->getPositionX(), p.x, tolerance) << name << " " << when;
    EXPECT_NEAR(s->getPositionY(), p.y, tolerance) << name << " " << when;
}

// The hint hand bobs 10 points up and down around where it points.
void expectHintAt(eng::Vec2 p, const char* when) {
    expectAt("hintHand1", p, when, 10);
}

class BatterLevel : public ::testing::Test {
  protected:
    explicit BatterLevel(GameOptions options = {}) : h(std::move(options)) {}
    void SetUp() override {
        h.start();
        h.enter("onPancake_Level1");
        h->advance(0.5);  // the flour has come in and the hint hand points at it
    }

    eng::Vec2 centre(const std::string& name) {
        eng::Vec2 p;
        EXPECT_TRUE(h->centreOf(name, p)) << name;
        return p;
    }
    // Times (clock) at which an effect started, and whether it looped.
    std::vector<double> plays(const std::string& file, bool* looped = nullptr) {
        std::vector<double> t;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "play" && e.field("file") == file) {
                t.push_back(e.t);
                if (looped) *looped = e.field("loop") == "true";
            }
        return t;
    }
    std::vector<double> stopsAll() {
        std::vector<double> t;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "stop-all") t.push_back(e.t);
        return t;
    }
    int buttonSounds() { return h.soundCount("effect", "play", "button.mp3"); }

    // Takes the tool and lets it meet the drop area in one move; returns the clock of the drop.
    double dropOnBowl(const std::string& name) {
        h->down(centre(name));
        h->move(kBowl, kFrame);
        double dropped = h->clock();
        h->up();
        return dropped;
    }
    // Pours a tool and waits until the next one is there and touches are back.
    void pour(const std::string& name) {
        dropOnBowl(name);
        h->advance(8.5);
    }
    void pourAll() {
        for (const char* tool :
             {"flourContainer", "milkContainer", "sugarBowl", "bakingPowderContainer"})
            pour(tool);
    }
    void crackBothEggs() {
        dropOnBowl("plateEgg1");
        h->advance(3.5);
        dropOnBowl("plateEgg2");
        h->advance(5.5);  // the mixer comes down after the second egg
    }
    // Moves the held finger to and fro across the stir area for `seconds`.
    void stir(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 0.5) {
            bool right = static_cast<int>(done / 0.5) % 2 == 0;
            h->move(right ? eng::Vec2{330, 470} : eng::Vec2{190, 470}, 0.5);
        }
    }

    Harness h;
};

TEST_F(BatterLevel, PlayedByDragsFromTheFirstToolToTheStoveLevel) {
    struct Pour {
        const char* tool;
        std::vector<const char*> layers;
    } pours[] = {{"flourContainer", {"bowlFlour"}},
                 {"milkContainer", {"bowlMilkLower", "bowlMilk"}},
                 {"sugarBowl", {"bowlSugar"}},
                 {"bakingPowderContainer", {"bowlBakingPowder"}}};
    for (const auto& p : pours) {
        expectAt(p.tool, kToolRest, "waiting");
        pour(p.tool);
        for (const char* layer : p.layers) EXPECT_EQ(sprite(layer)->getOpacity(), 255) << layer;
        expectAt(p.tool, {1393, 346}, "after its pour");
        EXPECT_EQ(h->find("nextButton"), nullptr);
    }
    expectAt("eggPlate", kToolRest, "waiting");
    crackBothEggs();
    EXPECT_EQ(plays("crack_egg.mp3").size(), 2u);
    expectAt("mixer", {260, 464}, "down in the bowl");
    EXPECT_EQ(h->find("nextButton"), nullptr);

    h->down(centre("mixer"));
    stir(15.5);  // six advances, three seconds apart
    h->up();
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_6.png");
    EXPECT_EQ(h->find("nextButton"), nullptr);  // the bowl is still rising
    h->advance(2.1);
    auto* next = dynamic_cast<eng::MenuItemImage*>(h->find("nextButton"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    expectAt("bowlBack", {384, 512}, "risen to the middle");
    EXPECT_NEAR(sprite("bowlFront")->getScale(), 1.2, 1e-4);
    expectAt("mixer", {1028, 576}, "gone");
    bool ribbons = false;  // they fall from the wall's top edge
    for (const auto& c : sprite("background")->getChildren())
        ribbons |=
            c->describeContent() == "ribbon_fall.plist" && c->getPosition() == eng::Vec2(384, 1024);
    EXPECT_TRUE(ribbons);

    int buttons = buttonSounds();
    ASSERT_TRUE(h->tap("nextButton"));
    h->advance(0.1);
    h->tap("nextButton");  // during the press: the button is already off
    EXPECT_EQ(buttonSounds(), buttons + 1);
    h->advance(0.3);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 199);
    EXPECT_EQ(GameState::live().popUp.loadingScreenTag, 12);
    h->advance(1);
    EXPECT_EQ(h->sceneName(), "Pancake_Level2");
}

TEST_F(BatterLevel, EachPourTiltsOverTheBowlPlaysItsSoundAndFillsItsLayerOnTime) {
    struct Case {
        const char* tool;
        const char* particles;
        float tiltX, tiltY, angle;
        const char* sound;
        const char* layer;
        double success;    // seconds after the drop
        const char* heap;  // sinks as it pours; none for the milk and the baking powder
        float heapShrink;
    } cases[] = {
        {"flourContainer", "flourPour", 405, 546, -60, "add_powder.mp3", "bowlFlour", 5.5,
         "flourHeap", 0.95f},
        {"milkContainer", "milkPour", 327, 518, -60, "pouring_juice.mp3", "bowlMilk", 5.7, nullptr,
         0},
        {"sugarBowl", "sugarPour", 416, 523, -50, "add_powder.mp3", "bowlSugar", 5.5, "sugarHeap",
         0.9f},
        {"bakingPowderContainer", "bakingPowderPour", 277, 555, -60, "add_powder.mp3",
         "bowlBakingPowder", 5.5, nullptr, 0},
    };
    const double tol = 1.5 * kFrame;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        size_t soundsBefore = plays(c.sound).size();
        size_t sparklesBefore = plays("particle.mp3").size();
        size_t stopsBefore = stopsAll().size();
        float heapY = c.heap ? sprite(c.heap)->getPositionY() : 0;
        double t0 = dropOnBowl(c.tool);
        EXPECT_EQ(h->find(c.particles), nullptr);
        h->advance(0.5);
        expectAt(c.tool, {c.tiltX, c.tiltY}, "tilted");
        EXPECT_FLOAT_EQ(sprite(c.tool)->getRotation(), c.angle);
        h->advance(0.2);
        EXPECT_NE(h->find(c.particles), nullptr);
        bool looped = false;
        auto sound = plays(c.sound, &looped);
        ASSERT_EQ(sound.size(), soundsBefore + 1);
        EXPECT_NEAR(sound.back() - t0, 0.6, tol);
        EXPECT_TRUE(looped);
        EXPECT_LT(sprite(c.layer)->getOpacity(), 255);

        h->advance(c.success + 0.05 - 0.7);
        EXPECT_EQ(sprite(c.layer)->getOpacity(), 255);
        if (c.heap) {
            EXPECT_FLOAT_EQ(sprite(c.heap)->getScale(), c.heapShrink);
            EXPECT_NEAR(sprite(c.heap)->getPositionY(), heapY - 15, 1e-3);
        }
        auto sparkles = plays("particle.mp3");
        ASSERT_EQ(sparkles.size(), sparklesBefore + 1);
        EXPECT_NEAR(sparkles.back() - t0, c.success, tol);

        h->advance(5.65 - (c.success + 0.05));
        auto stops = stopsAll();
        ASSERT_EQ(stops.size(), stopsBefore + 1);
        EXPECT_NEAR(stops.back() - t0, 5.6, tol);
        EXPECT_EQ(h->find(c.particles), nullptr);

        h->advance(5.95 - 5.65);
        EXPECT_FLOAT_EQ(sprite(c.tool)->getRotation(), 0);
        h->advance(6.45 - 5.95);
        expectAt(c.tool, kToolRest, "back at rest");
        h->advance(7.45 - 6.45);
        expectAt(c.tool, {1393, 346}, "gone");
        h->advance(8.5 - 7.45);  // the next tool is in and touches are back
    }
}

TEST_F(BatterLevel, APraiseVoiceFollowsEverySuccessSparkle) {
    const std::vector<std::string> voices = {
        "awesome.mp3",           "fabuslous.mp3",    "fantastic.mp3",
        "have_so_much_funn.mp3", "impressive.mp3",   "nicework.mp3",
        "perfect-04.mp3",        "thank_kindly.mp3", "woderful.mp3"};
    pour("flourContainer");
    size_t praised = 0;
    for (const auto& v : voices) praised += plays(v).size();
    EXPECT_EQ(praised, 1u);
    EXPECT_EQ(plays("particle.mp3").size(), 1u);
}

TEST_F(BatterLevel, TouchesAreIgnoredWhileAStepRunsAndComeBackWhenTheNextToolIsReady) {
    double t0 = dropOnBowl("flourContainer");
    int buttons = buttonSounds();
    h->advance(1);
    h->key();  // the menu is off with the touches
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    h->tap("menuToggle");
    EXPECT_EQ(h->find("homeButton"), nullptr);
    h->drag(centre("flourContainer"), kAway, 0.3);
    expectAt("flourContainer", {405, 546}, "pouring");

    h->advance(t0 + 7.6 - h->clock());  // the milk slides in carrying its ready tag
    h->drag(centre("milkContainer"), kAway, 0.2);
    EXPECT_EQ(buttonSounds(), buttons);
    h->advance(t0 + 8.3 - h->clock());
    expectAt("milkContainer", kToolRest, "arrived");
    h->tap("milkContainer");  // 0.2 s after it arrived: still off
    EXPECT_EQ(buttonSounds(), buttons);
    h->advance(0.15);
    h->down(centre("milkContainer"));
    EXPECT_EQ(buttonSounds(), buttons + 1);
    h->move(kAway, 0.2);
    expectAt("milkContainer", kAway, "held");
}

TEST_F(BatterLevel, AToolLetGoAwayFromTheBowlSlidesBackAndStopsEverySound) {
    struct Case {
        const char* tool;
        const char* changes;  // the part whose picture tells it is lifted
        const char* held;
        const char* rest;
        eng::Vec2 hint;
    } cases[] = {
        {"flourContainer",
         "flourContainer",
         "screen1_flour_back.png",
         "screen1_flour_back.png",
         {583, 500}},
        {"milkContainer",
         "milkContainer",
         "screen1_milk.png",
         "screen1_milk_shadow.png",
         {591, 516}},
        {"sugarBowl",
         "sugarBowlFront",
         "screen1_sugar_bowl_frant_1.png",
         "screen1_sugar_bowl_frant.png",
         {590, 450}},
        {"bakingPowderContainer",
         "bakingPowderContainer",
         "screen1_baking_powder.png",
         "screen1_baking_powder_shadow.png",
         {591, 516}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        int buttons = buttonSounds();
        size_t stops = stopsAll().size();
        h->down(centre(c.tool));
        EXPECT_EQ(buttonSounds(), buttons + 1);
        expectHintAt({237, 531}, "pointing at the bowl");
        h->move(kAway, 0.3);
        EXPECT_EQ(picture(c.changes), c.held);
        expectAt(c.tool, kAway, "held");
        h->up();
        EXPECT_EQ(stopsAll().size(), stops + 1);
        EXPECT_EQ(h->find("hintHand1"), nullptr);
        auto logs = h->trace().eventsOf("log");
        ASSERT_GE(logs.size(), 2u);
        EXPECT_EQ(logs[logs.size() - 2].field("text"), "Move: X= 420.000000  and  Y=800.000000");
        EXPECT_EQ(logs.back().field("text").rfind("temploc loc: X= ", 0), 0u);
        h->advance(0.5);
        expectAt(c.tool, kToolRest, "returned");
        EXPECT_EQ(picture(c.changes), c.rest);
        h->advance(0.2);
        h->tap(c.tool);  // touches come back 0.3 s after the return
        EXPECT_EQ(buttonSounds(), buttons + 1);
        h->advance(0.1);
        EXPECT_NE(h->find("hintHand1"), nullptr);
        expectHintAt(c.hint, "pointing at the tool again");
        EXPECT_NEAR(sprite("hintHand1")->getRotation(), 210, 1e-4);
        pour(c.tool);
    }
    // The sugar bowl keeps its lifted front after pouring.
    EXPECT_EQ(picture("sugarBowlFront"), "screen1_sugar_bowl_frant_1.png");
}

TEST_F(BatterLevel, EggsCrackOneAtATimeAndAUsedEggCannotBeTakenAgain) {
    pourAll();
    expectHintAt({568, 470}, "pointing at the eggs");
    // Let go outside the bowl: the egg goes back to the plate half a second later.
    h->down(centre("plateEgg1"));
    EXPECT_EQ(h->find("plateEgg1"), nullptr);
    h->move(kAway, 0.3);
    expectAt("carriedEgg", kAway, "carried");
    h->up();
    h->advance(0.45);
    EXPECT_EQ(h->find("plateEgg1"), nullptr);
    h->advance(0.1);
    EXPECT_NE(h->find("plateEgg1"), nullptr);
    h->advance(0.3);

    double t0 = dropOnBowl("plateEgg1");
    EXPECT_NE(h->find("bowlEgg1"), nullptr);
    EXPECT_EQ(h->find("plateEgg1"), nullptr);
    int buttons = buttonSounds();
    h->advance(1);
    h->tap(centre("plateEgg2"));  // touches are off until the first egg has cracked
    EXPECT_EQ(buttonSounds(), buttons);
    h->advance(t0 + 2.05 - h->clock());
    auto cracks = plays("crack_egg.mp3");
    ASSERT_EQ(cracks.size(), 1u);
    EXPECT_NEAR(cracks[0] - t0, 2.0, 1.5 * kFrame);
    EXPECT_EQ(picture("bowlEgg1"), "screen1_egg_ani2.png");
    h->advance(t0 + 2.75 - h->clock());
    expectAt("bowlEgg1", {220, 255}, "resting in the batter");
    h->advance(t0 + 3.45 - h->clock());

    h->tap(centre("eggPlate") + eng::Vec2(-54, 23));  // where the used egg was: nothing
    EXPECT_EQ(buttonSounds(), buttons);
    EXPECT_EQ(h->find("plateEgg1"), nullptr);
    double t1 = dropOnBowl("plateEgg2");
    EXPECT_EQ(buttonSounds(), buttons + 1);
    h->advance(t1 + 2.75 - h->clock());
    expectAt("bowlEgg2", {137, 267}, "resting in the batter");
    EXPECT_EQ(plays("crack_egg.mp3").size(), 2u);
    // After the second egg the plate leaves and the mixer comes down into the bowl.
    h->advance(t1 + 3.1 + 1.95 - h->clock());
    expectAt("eggPlate", {1393, 346}, "gone");
    expectAt("mixer", {260, 464}, "in the bowl");
    expectHintAt({286, 623}, "pointing at the mixer");
}

// Whichever egg is taken first, the cracks are drawn on that egg.
TEST_F(BatterLevel, TheCrackShowsOnTheEggThatWasPicked) {
    pourAll();
    const char* order[] = {"2", "1"};
    for (const char* picked : order) {
        SCOPED_TRACE(std::string("egg ") + picked);
        const std::string other = std::string(picked) == "1" ? "2" : "1";
        std::string otherBefore = picture("bowlEgg" + other);
        double t = dropOnBowl(std::string("plateEgg") + picked);
        h->advance(t + 2.05 - h->clock());
        EXPECT_EQ(picture(std::string("bowlEgg") + picked), "screen1_egg_ani2.png");
        EXPECT_EQ(picture("bowlEgg" + other), otherBefore);
        h->advance(t + 3.0 - h->clock());  // 0.2 s a frame from 2.7 s
        EXPECT_EQ(picture(std::string("bowlEgg") + picked), "screen1_egg_ani4.png");
        EXPECT_EQ(picture("bowlEgg" + other), otherBefore);
        h->advance(t + 3.5 - h->clock());
    }
}

TEST_F(BatterLevel, StirringAdvancesOncePerThreeSecondsAndOnlyWhileTheFingerMoves) {
    pourAll();
    crackBothEggs();
    h->down(centre("mixer"));
    h->move({300, 470}, 0.1);
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_1.png");
    EXPECT_NE(h->find("batter"), nullptr);
    for (const char* gone : {"bowlFlour", "bowlMilk", "bowlSugar", "bowlEgg1", "bowlEgg2"})
        EXPECT_EQ(h->find(gone), nullptr) << gone;
    EXPECT_EQ(picture("mixer"), "screen1_mixture1.png");
    EXPECT_EQ(h->find("hintHand1"), nullptr);
    stir(2.5);
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_1.png");
    // The stir sound is kept to one every 1.2 s while stirring goes on.
    EXPECT_EQ(plays("yogurt.mp3").size(), 3u);
    h->advance(3);  // a still finger stirs nothing
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_1.png");
    h->move({320, 470}, 0.1);
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_2.png");

    // Out of the stir area the mixer stays put, and as it still meets the drop area it stirs.
    h->move({600, 800}, 0.2);
    eng::Vec2 stays = sprite("mixer")->getPosition();
    EXPECT_LE(stays.x, 387);
    h->move({650, 820}, 2.9);
    EXPECT_EQ(sprite("mixer")->getPosition(), stays);
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_3.png");

    // Let go: the mixer goes back to rest, the batter keeps its stage.
    size_t stops = stopsAll().size();
    h->up();
    EXPECT_EQ(stopsAll().size(), stops + 1);
    EXPECT_EQ(picture("mixer"), "screen1_mixture.png");
    h->advance(1);
    expectAt("mixer", {260, 464}, "back at rest");
    h->advance(0.35);
    h->down(centre("mixer"));
    stir(1);  // the gate started before the release still runs
    EXPECT_EQ(picture("mixer"), "screen1_mixture.png");
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_3.png");
    stir(0.5);
    EXPECT_EQ(picture("mixer"), "screen1_mixture1.png");  // working again with the next advance
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_4.png");
    stir(6.5);
    EXPECT_EQ(picture("batter"), "screen1_bowl_mixed_ani_6.png");
    EXPECT_EQ(picture("mixer"), "screen1_mixture.png");
    h->up();
}

// On a landscape screen sx (4/3) is larger than smin (3/4): the table, the bowl and the stir area
// over it are the design area scaled by smin and centred, so the area stays over the bowl; its
// edges count as inside.
class BatterLevelWide : public BatterLevel {
  protected:
    BatterLevelWide() : BatterLevel(sized(1024, 768)) {}
    eng::Vec2 onBowl() { return h->designPoint(236, 453); }
    void pourOnBowl(const std::string& name, double wait) {
        h->down(centre(name));
        h->move(onBowl(), kFrame);
        h->up();
        h->advance(wait);
    }
};

TEST_F(BatterLevelWide, TheStirAreaStaysOverTheBowlWithItsEdgesInside) {
    for (const char* tool :
         {"flourContainer", "milkContainer", "sugarBowl", "bakingPowderContainer"})
        pourOnBowl(tool, 8.5);
    pourOnBowl("plateEgg1", 3.5);
    pourOnBowl("plateEgg2", 5.5);
    const float smin = 768 / 1024.0f;
    // The table's design x = 384 is the screen's middle, 512.
    auto onTable = [smin](float x, float y) { return eng::Vec2(512 + (x - 384) * smin, y * smin); };
    struct Case {
        eng::Vec2 at;
        bool follows;
        const char* where;
    } cases[] = {
        {onTable(137, 450), true, "on the left edge"},
        {onTable(137, 450) - eng::Vec2(2, 0), false, "just left of it"},
        {onTable(387, 450), true, "on the right edge"},
        {onTable(387, 450) + eng::Vec2(2, 0), false, "just right of it"},
        {onTable(300, 400), true, "on the bottom edge"},
        {onTable(300, 400) - eng::Vec2(0, 2), false, "just below it"},
    };
    EXPECT_TRUE(sprite("bowlBack")->getBoundingBox().containsPoint(onTable(262, 469)));
    h->down(centre("mixer"));
    for (const auto& c : cases) {
        eng::Vec2 before = sprite("mixer")->getPosition();
        h->move(c.at, kFrame);
        eng::Vec2 now = sprite("mixer")->getPosition();
        if (c.follows) {
            EXPECT_NEAR(now.x, c.at.x, 0.01) << c.where;
            EXPECT_NEAR(now.y, c.at.y, 0.01) << c.where;
        } else {
            EXPECT_EQ(now, before) << c.where;
        }
    }
    h->up();
}

// Right after the fade, while the flour still slides in: touches are on from the start.
class BatterLevelStart : public BatterLevel {
  protected:
    void SetUp() override {
        h.start();
        h->gotoScreen("onPancake_Level1");
        h->advance(0.55);  // the fade is over, the flour is not yet in
        ASSERT_GT(sprite("flourContainer")->getPositionX(), kToolRest.x + 50);
    }
    int alertsOpen() {
        int n = 0;
        eng::Director::getInstance()->getCurrentScene()->forEachDescendant(
            [&](eng::Node* node) { n += node->getName() == "ringAlertExtra"; });
        return n;
    }
};

TEST_F(BatterLevelStart, TheFlourCanBeCaughtWhileItSlidesInAndPoursOverTheBowl) {
    int buttons = buttonSounds();
    h->down(centre("flourContainer"));
    EXPECT_EQ(buttonSounds(), buttons + 1);
    h->move(kAway, 0.1);
    h->advance(0.3);  // held still where its slide would have ended
    expectAt("flourContainer", kAway, "on the finger");
    h->move(kBowl, kFrame);
    h->up();
    h->advance(1.5);
    expectAt("flourContainer", {405, 546}, "pouring over the bowl");
    EXPECT_EQ(h->find("hintHand1"), nullptr);
    h->key();  // touches stay off until the milk has come
    EXPECT_EQ(alertsOpen(), 0);
}

TEST_F(BatterLevelStart, AnExitAlertOpenedMeanwhileKeepsTheLevelStillUntilItCloses) {
    int buttons = buttonSounds();
    h->key();
    EXPECT_EQ(buttonSounds(), buttons + 1);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
    h->advance(0.6);  // the flour has arrived beneath the alert
    expectAt("flourContainer", kToolRest, "arrived");
    h->key();
    EXPECT_EQ(alertsOpen(), 1);
    h->drag(centre("flourContainer"), kAway, 0.3);
    expectAt("flourContainer", kToolRest, "under the alert");

    ASSERT_TRUE(h->tap("closeButton"));
    h->advance(0.35);
    EXPECT_EQ(alertsOpen(), 0);
    h->down(centre("flourContainer"));
    h->move(kAway, 0.2);
    expectAt("flourContainer", kAway, "on the finger");
    h->up();
}

// The back key while a tool is on the finger: the alert takes the touches, the tool goes home at
// once, and once the alert has closed no drag anywhere moves it.
TEST_F(BatterLevelStart, AToolHeldWhenTheExitAlertOpensGoesBackToItsPlace) {
    struct Held {
        const char* tool;       // taken
        const char* moved;      // what follows the finger
        eng::Vec2 home;         // where it goes back to
        eng::Vec2 via = kAway;  // where the finger takes it (the mixer stays over the bowl)
    };
    auto heldThenAlert = [this](const Held& c) {
        SCOPED_TRACE(c.tool);
        h->down(centre(c.tool));
        h->move(c.via, 0.2);
        expectAt(c.moved, c.via, "on the finger");
        int clicks = buttonSounds(), stops = stopsAll().size();
        h->key();
        ASSERT_EQ(alertsOpen(), 1);
        EXPECT_EQ(buttonSounds(), clicks + 1);
        EXPECT_EQ(stopsAll().size(), stops) << "the alert's click is cut off";
        h->advance(1);
        expectAt(c.moved, c.home, "gone back under the alert");
        h->move({300, 700}, 0.2);
        h->up();
        ASSERT_TRUE(h->tap("closeButton"));
        h->advance(0.35);
        ASSERT_EQ(alertsOpen(), 0);
        h->drag({100, 800}, kAway, 0.3);
        expectAt(c.moved, c.home, "after a later drag");
    };
    h->advance(0.5);
    heldThenAlert({"flourContainer", "flourContainer", kToolRest});
    pourAll();
    heldThenAlert({"plateEgg1", "carriedEgg", {3830, 4870}});
    EXPECT_TRUE(h.isShown("plateEgg1"));
    crackBothEggs();
    heldThenAlert({"mixer", "mixer", {260, 464}, {330, 470}});
}

// The game's own resources but for the next button's picture.
GameOptions withoutNextButtonPicture() {
    auto dir = std::filesystem::temp_directory_path() / "batter-level-no-next-button";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(PANCAKE_RESOURCES))
        if (entry.path().filename() != "BT_Level_Next.png")
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
    GameOptions o;
    o.resourceDir = dir.string();
    return o;
}

class BatterLevelWithoutNextButton : public BatterLevel {
  protected:
    BatterLevelWithoutNextButton() : BatterLevel(withoutNextButtonPicture()) {}
};

TEST_F(BatterLevelWithoutNextButton, TheFinishedBowlRisesAndTheLevelKeepsRunning) {
    pourAll();
    crackBothEggs();
    h->down(centre("mixer"));
    stir(15.5);
    h->up();
    h->advance(2.1);
    EXPECT_EQ(h->sceneName(), "Pancake_Level1");
    expectAt("bowlBack", {384, 512}, "risen to the middle");
    h->key();  // touches and the menu are back
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
}

TEST(BatterLevelAssets, MissingPicturesAndParticleFilesLeaveTheSceneRunning) {
    auto empty = std::filesystem::temp_directory_path() / "batter-level-no-assets";
    std::filesystem::create_directories(empty);
    GameOptions o;
    o.resourceDir = empty.string();
    Harness h(o);
    h.start();
    h.enter("onPancake_Level1");
    h->advance(1);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(picture("bowlBack"), "");  // an empty stand-in
    EXPECT_EQ(level()->toolStep, 1);
    h->drag(h->designPoint(593, 346), kBowl);
    h->key();
    h->advance(1);
    EXPECT_EQ(h->sceneName(), "Pancake_Level1");
    std::filesystem::remove_all(empty);
}

}  // namespace
