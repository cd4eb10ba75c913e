/*
 * Plays the stove level by simulated touch and checks the heat steps, the butter, the four
 * pancakes, the hints and what happens when a step is disturbed. StovePlayer owns the Harness,
 * enters the level and offers a helper for each step; they depend on the level's order: toBatter
 * once, then scoop, pour, flip and liftAndCarry for each pancake, with awaitNextPancake between
 * them. Most helpers also advance the clock past the animation they start, so the next tool is
 * ready when they return. Timing tests touch the target within one frame instead and measure from
 * t0, the start of that frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItemImage.h"
#include "game/GameState.h"
#include "support/Harness.h"

namespace {

// A move given this duration is a single step: the tool jumps to the point and meets no target in
// between.
constexpr double kFrame = 1.0 / 60;

GameOptions sized(int width, int height) {
    GameOptions o;
    o.width = width;
    o.height = height;
    return o;
}

// Plays the stove level the way a child does: taps on the stove's buttons and drags of the
// tools, on a screen of any size.
class StovePlayer {
  public:
    // At the default 768x1024 every scale is 1, so tests on this size may compare positions with
    // plain design numbers.
    explicit StovePlayer(int width = 768, int height = 1024) : StovePlayer(sized(width, height)) {}
    explicit StovePlayer(GameOptions options) : h(options) {
        // The scales are relative to a 768x1024 design. On 2048x1536 sx is 2.67 and sy 1.5, so
        // smin is 1.5 and at(65, 375) gives x = 1024 - 319 * 1.5 = 545.5 and y = 562.5. On
        // 1080x1920 smin equals sx, and at() comes down to x times sx.
        w = options.width;
        sx = options.width / 768.0f;
        sy = options.height / 1024.0f;
        smin = std::min(sx, sy);
        h.start();
        h.enter("onPancake_Level2");
    }

    // Public on purpose: tests write p.h-> to reach the game and p.h. for the Harness's own
    // counters.
    Harness h;
    float w = 768, sx = 1, sy = 1, smin = 1;

    // A point on the table, where the props stand: (x·sx, y·smin) on a portrait screen, the
    // design area scaled by smin and centred on a landscape one.
    eng::Vec2 at(float x, float y) const { return {w / 2 + (x - 384) * smin, y * smin}; }

    // Any node of the running scene, shown or not.
    eng::Node* node(const std::string& name) const {
        // The scene is asked for on each call, so a lookup follows a scene change; a pointer kept
        // from an earlier call does not.
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        return scene ? scene->findDescendantByName(name) : nullptr;
    }
    eng::Sprite* sprite(const std::string& name) const {
        return dynamic_cast<eng::Sprite*>(node(name));
    }
    std::string picture(const std::string& name) const {
        auto* s = sprite(name);
        // A missing sprite gives an empty name, so a comparison fails with a message and nothing
        // is dereferenced.
        return s ? s->getFileName() : "";
    }
    eng::Vec2 centre(const std::string& name) const {
        eng::Node* n = node(name);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void. The test goes on with a default point after the failure is recorded.
        EXPECT_NE(n, nullptr) << name;
        // The world box is used because a touch is given in screen coordinates, while a node's own
        // position is relative to its parent.
        return n ? n->getWorldBoundingBox().center() : eng::Vec2();
    }
    bool shown(const std::string& name) const { return h.isShown(name); }
    std::string display() const {
        auto* label = dynamic_cast<eng::Label*>(node("temperatureDisplay"));
        return label ? label->getString() : "";
    }
    int plays(const std::string& file) const { return h.soundCount("effect", "play", file); }
    double lastPlay(const std::string& file) {
        double t = -1;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "play" && e.field("file") == file) t = e.t;
        return t;
    }
    // Takes an absolute time and advances by what is left, so the time used up by taps in between
    // does not add up. The target must not lie behind the clock.
    void advanceTo(double t) { h->advance(t - h->clock()); }
    // The hint hand's point: it bobs 10 up and down about it.
    bool hintNear(eng::Vec2 p) {
        // A hidden or absent hand counts as not near. The height may be off by the 10 of the bob
        // plus 0.5: for a point at y 375 anything from 364.5 to 385.5 passes.
        eng::Node* hand = h->find("hintHand");
        return hand && std::abs(hand->getPositionX() - p.x) < 0.5f &&
               std::abs(hand->getPositionY() - p.y) <= 10.5f;
    }

    // Sends the touch to the point where the node stands, whether or not the node will accept it.
    // The tests of ignored taps depend on that.
    void tap(const std::string& name) { h->tap(centre(name)); }
    void heatUp(int taps) {
        for (int i = 0; i < taps; ++i) tap("increaseButton");
    }
    void heatDown(int taps) {
        // Five taps take the stove from 120 to 0, because the first one drops it by 40: 80, 60,
        // 40, 20, 0.
        for (int i = 0; i < taps; ++i) tap("decreaseButton");
    }
    // Stove on and heat 80: the butter plate has slid in.
    void toButter() {
        // Expects an untouched level with the stove off. Four taps of 20 reach 80, and the wait
        // covers the 0.7 s slide of the plate.
        tap("onOffButton");
        heatUp(4);
        h->advance(0.7);
    }
    void dropButter() {
        h->drag(centre("butter"), at(400, 470), 0.5);
        // Touches stay off for the 4 s of melting, so a shorter wait would make the next heat tap
        // go unheard.
        h->advance(4);
    }
    // Heat 120: the bowl and the spoon have come.
    void toBatter() {
        // Two more taps lift the heat from 80 to 120, which brings in the bowl and the spoon;
        // their slide is what the 1.2 s waits for.
        toButter();
        dropButter();
        heatUp(2);
        h->advance(1.2);
    }
    void scoop() {
        // Takes the empty spoon to the bowl; the second that follows leaves time for it to fill
        // before it is picked up again.
        h->drag(centre("spoon"), at(660, 490), 0.2);
        h->advance(1);
    }
    // Until the pan spatula is in the pan.
    void pour() {
        // The pour begins when the spoon meets the pan, at the latest at the end of the drag, so
        // 7.1 s from there covers the frying and the arrival of the spatula.
        h->drag(centre("spoon"), at(300, 500), 1);
        h->advance(7.1);
    }
    void flip() {
        h->drag(centre("panSpatula"), at(408, 481), 0.5);
        // Touches are off for about two seconds after the flip, and the spatula can be taken again
        // 2.2 s after it.
        h->advance(2.2);
    }
    void liftAndCarry() {
        // One unbroken hold: the first move reaches the pancake and lifts it, the second carries
        // it to the serving plate. Nothing is advanced afterwards, so the caller can read counts
        // straight after the delivery.
        h->down(centre("panSpatula"));
        h->move(at(408, 481), 0.5);
        h->move(at(740, 400), 1);
        h->up();
    }
    // The plate leaves, then the bowl and the spoon come back.
    void awaitNextPancake() { h->advance(1.5 + 1.2); }
    void cookPancake() {
        scoop();
        pour();
        flip();
        liftAndCarry();
    }
    void cookAllPancakes() {
        for (int i = 0; i < 4; ++i) {
            cookPancake();
            // No wait after the fourth pancake: no further batter comes, and the next step is
            // cooling the stove down.
            if (i < 3) awaitNextPancake();
        }
    }
};

// ---- The whole level ------------------------------------------------------------------------

class StoveLevelOnScreen : public ::testing::TestWithParam<std::pair<int, int>> {};

// Runs the level from start to finish once per screen size. Positions go through at(), so the same
// expected numbers serve every shape.
TEST_P(StoveLevelOnScreen, PlayedByTouchFromSwitchOnToTheDecoration) {
    StovePlayer p(GetParam().first, GetParam().second);
    EXPECT_TRUE(p.hintNear(p.at(65, 375)));
    EXPECT_EQ(p.display(), "0");

    p.tap("onOffButton");
    EXPECT_EQ(p.picture("onOffButton"), "screen2_stove_on_btn.png");
    EXPECT_EQ(p.picture("stoveLight"), "hc_stove_light.png");
    EXPECT_TRUE(p.hintNear(p.at(195, 375)));
    // Collects the display after each heat tap of the whole level, so the rise and the fall are
    // compared as one sequence near the end.
    std::vector<std::string> shownHeat;
    for (int i = 0; i < 4; ++i) {
        p.tap("increaseButton");
        shownHeat.push_back(p.display());
    }
    p.h->advance(0.7);
    eng::Vec2 plate = p.node("butterPlate")->getPosition();
    EXPECT_NEAR(plate.x, p.at(623, 0).x, 0.01);
    EXPECT_NEAR(plate.y, 351 * p.smin, 0.01);
    // The hand points 40 units to the left of the plate's x, so it stands at (583, 491) in design
    // units.
    EXPECT_TRUE(p.hintNear(p.at(623, 491) - eng::Vec2(40 * p.smin, 0)));

    p.dropButter();
    EXPECT_TRUE(p.shown("panButter"));
    EXPECT_FALSE(p.shown("butter"));
    EXPECT_TRUE(p.shown("fryingOil"));
    for (int i = 0; i < 2; ++i) {
        p.tap("increaseButton");
        shownHeat.push_back(p.display());
    }
    p.h->advance(1.2);
    EXPECT_NEAR(p.node("spoon")->getPositionX(), p.at(668, 0).x, 0.01);
    EXPECT_NEAR(p.node("batterBowl")->getPositionX(), p.at(613, 0).x, 0.01);

    for (int i = 0; i < 4; ++i) {
        p.cookPancake();
        EXPECT_TRUE(p.shown("platePancake" + std::to_string(i + 1))) << "pancake " << i + 1;
        if (i < 3) {
            EXPECT_FALSE(p.shown("platePancake" + std::to_string(i + 2)));
            p.awaitNextPancake();
        }
    }
    EXPECT_EQ(p.plays("fry_donut.mp3"), 4);

    EXPECT_TRUE(p.hintNear(p.at(275, 375)));
    for (int i = 0; i < 5; ++i) {
        p.tap("decreaseButton");
        shownHeat.push_back(p.display());
    }
    EXPECT_EQ(shownHeat, (std::vector<std::string>{"20", "40", "60", "80", "100", "120", "80", "60",
                                                   "40", "20", "0"}));
    EXPECT_TRUE(p.hintNear(p.at(65, 375)));

    p.tap("onOffButton");
    EXPECT_EQ(p.picture("onOffButton"), "screen2_stove_off_btn.png");
    EXPECT_EQ(p.picture("stoveLight"), "hc_stove_light1.png");
    EXPECT_EQ(p.node("fryingOil"), nullptr);
    // One beep for switching on, six for heating, five for cooling and one for switching off, 13
    // in all; an ignored tap would leave the count short.
    EXPECT_EQ(p.plays("beep.mp3"), 1 + 6 + 5 + 1);
    p.h->advance(3.95);  // the plate hops for 2.5 s, the ribbons fall 0.5 s before the button shows
    EXPECT_FALSE(p.shown("nextButton"));
    p.h->advance(0.05);
    ASSERT_TRUE(p.shown("nextButton"));
    // The finished plate is placed by sy and not by smin. On 1080x1920 that puts it at 650 * 1.875
    // = 1218.75, where a table prop would be at 914.06.
    eng::Vec2 shownOff = p.node("servingPlate")->getPosition();
    EXPECT_NEAR(shownOff.x, 384 * p.sx, 0.01);
    EXPECT_NEAR(shownOff.y, 650 * p.sy, 0.01);  // the middle of the screen: (x·sx, y·sy)

    // Finished pancakes have stopped the effects before, so only the difference made by this tap
    // is checked.
    int stops = p.h.soundCount("effect", "stop-all");
    p.tap("nextButton");
    EXPECT_EQ(p.h.soundCount("effect", "stop-all"), stops + 1);
    EXPECT_EQ(p.plays("button.mp3"), 1);
    // Leaving begins only after the bounce, so the tag is read once straight after the tap and
    // once 0.2 s later.
    EXPECT_NE(GameState::live().popUp.loadingScreenTag, 13);  // the button bounces first
    p.h->advance(0.2);
    EXPECT_EQ(GameState::live().popUp.loadingScreenTag, 13);
    p.h->advance(1);
    EXPECT_EQ(p.h->sceneName(), "Decoration");
}

// 1600x2000 is held upright but wider in proportion than the design: sx is 2.08 and sy 1.95, so
// there smin comes from the height, as on the landscape sizes.
INSTANTIATE_TEST_SUITE_P(Screens, StoveLevelOnScreen,
                         ::testing::Values(std::pair{768, 1024}, std::pair{1080, 1920},
                                           std::pair{1600, 2000}, std::pair{2048, 1536},
                                           std::pair{1024, 768}));

// Uses a bare Harness and gotoScreen, because StovePlayer would already have run past the first
// frames that are checked here.
TEST(StoveStart, EverythingWaitsOffTheTableAndTheFirstHintComesAtOnce) {
    Harness h;
    h.start();
    h->gotoScreen("onPancake_Level2");
    EXPECT_EQ(h.hostCount("loadChartboost"), 1);
    EXPECT_NE(h->find("myAds"), nullptr);
    EXPECT_EQ(h.soundCount("effect", "play", "whoo_came.mp3"), 0);
    h->advance(2 * kFrame);  // the first frame in which the new scene runs
    EXPECT_EQ(h.soundCount("effect", "play", "whoo_came.mp3"), 1);
    // Long enough for the half-second fade to end, so the scene fetched next is the level itself.
    h->advance(0.6);

    auto* scene = eng::Director::getInstance()->getCurrentScene();
    // Searches the whole scene tree, since much of what is checked here is hidden and find would
    // not return it.
    auto node = [scene](const char* name) { return scene->findDescendantByName(name); };
    auto* next = dynamic_cast<eng::MenuItemImage*>(node("nextButton"));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(next->getTag(), 0);
    EXPECT_EQ(dynamic_cast<eng::Label*>(node("temperatureDisplay"))->getString(), "0");
    // On this 768 wide screen an x of 1200 lies well beyond the right edge.
    for (const char* tool : {"butterPlate", "batterBowl", "spoon", "servingPlate"})
        EXPECT_FLOAT_EQ(node(tool)->getPositionX(), 1200) << tool;
    EXPECT_FLOAT_EQ(node("carryingSpatula")->getPositionX(), 1000);
    // The drop areas only lend their boxes.
    EXPECT_FALSE(node("panArea")->isVisible());
    EXPECT_FALSE(node("touchProbe")->isVisible());
    EXPECT_EQ(h->find("platePancake1"), nullptr);
    // The pancake is already in the pan but has no size, so the pour only needs to grow it.
    EXPECT_EQ(node("panPancake")->getScale(), 0);
    EXPECT_NE(h->find("hintHand"), nullptr);
}

// On any screen shape the tools that wait for their turn stay out of sight.
TEST(StoveStart, WaitingToolsAreOutOfSightOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{768, 1024}, std::pair{1024, 768}, std::pair{2048, 1536},
                        std::pair{1080, 1920}}) {
        // The wide sizes matter most: an unscaled waiting place of 1200 would be in plain view on
        // a screen 2048 wide.
        StovePlayer p(w, h);
        eng::Rect screen({0, 0}, eng::Director::getInstance()->getVisibleSize());
        for (const char* tool : {"butterPlate", "batterBowl", "spoon", "servingPlate",
                                 "carryingSpatula", "panSpatula"})
            EXPECT_FALSE(p.node(tool)->getWorldBoundingBox().intersectsRect(screen))
                << tool << " in sight at " << w << "x" << h;
    }
}

// ---- Stove buttons --------------------------------------------------------------------------

TEST(StoveButtons, TapsOutsideTheirStepAreSwallowedWithoutASound) {
    struct Case {
        const char* when;
        int heatTaps;  // after switching on; -1: stays off
        const char* button;
    } cases[] = {
        {"off", -1, "increaseButton"},   {"off", -1, "decreaseButton"},
        {"heating", 1, "onOffButton"},   {"heating", 1, "decreaseButton"},
        {"butter", 4, "increaseButton"}, {"butter", 4, "onOffButton"},
    };
    for (const auto& c : cases) {
        StovePlayer p;
        // With -1 the stove stays off; 0 would switch it on without heating it.
        if (c.heatTaps >= 0) {
            p.tap("onOffButton");
            p.heatUp(c.heatTaps);
            p.h->advance(0.7);
        }
        // Display, button picture and beep count are all read before the tap, because an ignored
        // tap must leave each of them alone.
        std::string shown = p.display(), onOff = p.picture("onOffButton");
        int beeps = p.plays("beep.mp3");
        p.tap(c.button);
        EXPECT_EQ(p.plays("beep.mp3"), beeps) << c.when << " " << c.button;
        EXPECT_EQ(p.display(), shown) << c.when << " " << c.button;
        EXPECT_EQ(p.picture("onOffButton"), onOff) << c.when << " " << c.button;
    }
}

// ---- Timings that gate the steps ------------------------------------------------------------

TEST(StoveTimings, ButterMeltsForFourSecondsWhileTheStoveIgnoresTaps) {
    StovePlayer p;
    p.toButter();
    p.h->down(p.centre("butter"));
    p.h->move(p.at(400, 470), kFrame);  // the butter meets the pan: its sequence starts now
    // The clock already stands after the one-frame move, so that frame is taken off again to get
    // the moment the sequence began.
    double t0 = p.h->clock() - kFrame;
    EXPECT_EQ(p.plays("add butter.mp3"), 1);
    p.h->up();
    p.advanceTo(t0 + 0.5);
    EXPECT_FALSE(p.shown("butter"));
    EXPECT_TRUE(p.shown("panButter"));
    // The oil appears somewhere between 3.45 s and 3.9 s; the two checks bracket it without fixing
    // the exact frame.
    p.advanceTo(t0 + 3.45);
    EXPECT_FALSE(p.shown("fryingOil"));
    p.advanceTo(t0 + 3.9);
    EXPECT_TRUE(p.shown("fryingOil"));
    EXPECT_EQ(p.picture("panButter"), "screen2_pan_butter_ani_5.png");
    EXPECT_FALSE(p.shown("hintHand"));
    p.tap("increaseButton");  // t0 + 3.93: touches are still off
    EXPECT_EQ(p.display(), "80");
    // Four seconds after contact the hint, the sound and the working button come together, with
    // the plate already back at its waiting place.
    p.advanceTo(t0 + 4.0);
    EXPECT_TRUE(p.hintNear(p.at(195, 375)));
    EXPECT_EQ(p.plays("particle.mp3"), 1);
    EXPECT_NEAR(p.node("butterPlate")->getPositionX(), 1200, 0.01);
    p.tap("increaseButton");
    EXPECT_EQ(p.display(), "100");
}

TEST(StoveTimings, APourFriesTheBatterAndBringsThePanSpatulaSevenSecondsLater) {
    StovePlayer p;
    p.toBatter();
    p.scoop();
    p.h->down(p.centre("spoon"));
    p.h->move(p.at(300, 500), kFrame);
    double t0 = p.h->clock() - kFrame;
    p.h->up();
    EXPECT_FALSE(p.shown("hintHand"));
    p.advanceTo(t0 + 1.95);
    EXPECT_EQ(p.plays("fry_donut.mp3"), 0);
    EXPECT_LT(p.node("panPancake")->getScale(), 1);
    // One frame is added because an action due at 2.0 s takes effect on the frame that reaches
    // that time.
    p.advanceTo(t0 + 2.0 + kFrame);
    // Fatal on failure, because the search below uses its result without comparing it with the end
    // of the list.
    ASSERT_EQ(p.plays("fry_donut.mp3"), 1);
    auto fry = p.h->trace().eventsOf("sound");
    auto it = std::find_if(fry.begin(), fry.end(),
                           [](const auto& e) { return e.field("file") == "fry_donut.mp3"; });
    // The frying sound loops, so it goes on until the effects are stopped when the pancake is
    // delivered.
    EXPECT_EQ(it->field("loop"), "true");
    p.advanceTo(t0 + 3.5);
    EXPECT_EQ(p.picture("panPancake"), "screen2_cake_back_ani_2.png");
    p.advanceTo(t0 + 4.5);
    EXPECT_EQ(p.picture("panPancake"), "screen2_cake_back_ani_3.png");
    EXPECT_NEAR(p.node("panPancake")->getScale(), 1, 1e-6);
    p.advanceTo(t0 + 7.05);
    EXPECT_FALSE(p.shown("hintHand"));
    p.advanceTo(t0 + 7.1 + kFrame);
    EXPECT_NEAR(p.node("spoon")->getPositionX(), 1200, 0.01);
    EXPECT_NEAR(p.node("batterBowl")->getPositionX(), 1200, 0.01);
    // Plain design numbers hold here because the player uses the default size.
    EXPECT_EQ(p.node("panSpatula")->getPosition(), eng::Vec2(495, 171));
    EXPECT_TRUE(p.hintNear(p.at(510, 630)));
}

TEST(StoveTimings, TheFlipBrownsThePancakeInTheAirAndTouchesWaitTwoSecondsForTheSpatula) {
    StovePlayer p;
    p.toBatter();
    p.scoop();
    p.pour();
    p.h->down(p.centre("panSpatula"));
    p.h->move(p.at(408, 481), kFrame);
    double t0 = p.h->clock() - kFrame;
    p.h->up();
    EXPECT_EQ(p.plays("item_jump.mp3"), 1);
    EXPECT_EQ(p.plays("tool_back_to_place.mp3"), 0);  // touches went off with the flip
    p.advanceTo(t0 + 0.7);
    EXPECT_EQ(p.picture("panPancake"), "screen2_cake_back_ani_3.png");
    // 80 is the pancake's resting height in the pan, so anything above it means it is in the air.
    EXPECT_GT(p.node("panPancake")->getPositionY(), 80);
    p.advanceTo(t0 + 0.75 + kFrame);
    EXPECT_EQ(p.picture("panPancake"), "screen2_cake_back_ani_4.png");
    p.advanceTo(t0 + 1.5);
    // A horizontal scale of -1 is the pancake mirrored, which is how it lies once it has been
    // turned over.
    EXPECT_NEAR(p.node("panPancake")->getScaleX(), -1, 1e-6);
    EXPECT_EQ(p.node("panPancake")->getPosition(), eng::Vec2(278, 80));
    p.advanceTo(t0 + 2.1);
    // Picking the spatula up for the flip has been counted already, so the ignored tap at 2.1 s
    // and the accepted one at 2.2 s are measured from here.
    int pickUps = p.plays("tool_pick_up.mp3");
    p.tap("panSpatula");
    EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps);
    p.advanceTo(t0 + 2.2);
    EXPECT_TRUE(p.hintNear(p.at(510, 630)));
    p.tap("panSpatula");
    EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps + 1);
}

// ---- Tools let go short of their targets ------------------------------------------------------

TEST(StoveWrongDrops, AToolLetGoShortOfItsTargetSlidesBackAndTouchesWaitForIt) {
    // Each row brings the level to the step where its tool can be taken, then gives the way out,
    // the place to let go and the hint expected afterwards, in design units. The spatula appears
    // twice since it waits at the same place before and after the flip.
    struct Case {
        const char* tool;
        void (*prepare)(StovePlayer&);
        eng::Vec2 via, letGo;  // on the table, away from every target
        eng::Vec2 hint;
    } cases[] = {
        {"butter", [](StovePlayer& p) { p.toButter(); }, {500, 600}, {420, 700}, {583, 491}},
        {"spoon", [](StovePlayer& p) { p.toBatter(); }, {450, 750}, {450, 750}, {668, 597}},
        {"panSpatula",
         [](StovePlayer& p) {
             p.toBatter();
             p.scoop();
             p.pour();
         },
         {480, 580},
         {470, 700},
         {510, 630}},
        {"panSpatula",  // after the flip
         [](StovePlayer& p) {
             p.toBatter();
             p.scoop();
             p.pour();
             p.flip();
         },
         {480, 580},
         {470, 700},
         {510, 630}},
    };
    for (const auto& c : cases) {
        StovePlayer p;
        c.prepare(p);
        eng::Node* tool = p.node(c.tool);
        // Read before the touch, so the return can be checked against the place the tool really
        // came from.
        eng::Vec2 home = tool->getPosition();
        int pickUps = p.plays("tool_pick_up.mp3");
        p.h->down(p.centre(c.tool));
        // In single steps, so that it passes no target on the way (the pan spatula moves only
        // inside the pan, so it goes there first).
        p.h->move(p.at(c.via.x, c.via.y), kFrame);
        p.h->move(p.at(c.letGo.x, c.letGo.y), kFrame);
        p.h->up();
        EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps + 1) << c.tool;
        // Exactly one over the whole run: the steps in prepare finish on their targets and play no
        // return sound.
        EXPECT_EQ(p.plays("tool_back_to_place.mp3"), 1) << c.tool;
        EXPECT_FALSE(p.shown("hintHand")) << c.tool;
        p.h->advance(0.5);
        p.tap(c.tool);  // still sliding back: touches are off
        EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps + 1) << c.tool;
        // With the 0.5 s before the tap this makes up the 0.7 s slide, after which the tool is
        // home and the hint is back.
        p.h->advance(0.2);
        EXPECT_NEAR(tool->getPositionX(), home.x, 0.01) << c.tool;
        EXPECT_NEAR(tool->getPositionY(), home.y, 0.01) << c.tool;
        EXPECT_TRUE(p.hintNear(p.at(c.hint.x, c.hint.y))) << c.tool;
        // The second pick-up shows that touches are on again, not just that the tool looks at
        // rest.
        p.tap(c.tool);
        EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps + 2) << c.tool;
    }
}

// An empty spoon slides home when it is let go. A full one plays the same sound but stays, because
// its next target is the pan and not the bowl.
TEST(StoveSpoon, AFullSpoonStaysWhereItWasLetGoAndPoursFromThere) {
    StovePlayer p;
    p.toBatter();
    p.scoop();
    p.h->advance(0.5);
    EXPECT_EQ(p.node("spoonBatter")->getOpacity(), 255);
    p.h->drag(p.centre("spoon"), p.at(450, 750), 0.3);
    EXPECT_EQ(p.plays("tool_back_to_place.mp3"), 1);
    p.h->advance(0.7);
    EXPECT_EQ(p.node("spoon")->getPosition(), p.at(450, 750));
    // The hint hangs 100 units above the resting spoon: 750 + 100 = 850.
    EXPECT_TRUE(p.hintNear(p.at(450, 850)));
    // Picked up again where it lies: the hint points over the pan.
    p.h->down(p.centre("spoon"));
    EXPECT_TRUE(p.hintNear(p.at(263, 568)));
    p.h->move(p.at(300, 500), 0.5);
    p.h->up();
    p.h->advance(2);
    EXPECT_TRUE(p.shown("panPancake"));
    EXPECT_NEAR(p.node("panPancake")->getScale(), 1, 1e-6);
    EXPECT_EQ(p.node("spoonBatter")->getOpacity(), 0);
}

// ---- Carrying the pancake ---------------------------------------------------------------------

TEST(StoveCarry, TheSpatulaLetGoOnTheWayStaysAndTheNextDragAnywhereCarriesItOn) {
    StovePlayer p;
    p.toBatter();
    p.scoop();
    p.pour();
    p.flip();
    p.h->down(p.centre("panSpatula"));
    p.h->move(p.at(408, 481), 0.5);  // lifted: the serving plate slides in
    EXPECT_FALSE(p.shown("panPancake"));
    EXPECT_TRUE(p.shown("carriedPancake"));
    p.h->move(p.at(300, 700), 0.3);
    int pickUps = p.plays("tool_pick_up.mp3");
    // While it is carried the hint bobs over the plate and never drifts away.
    eng::Vec2 placeHint = p.at(623, 374) + eng::Vec2(-30, 100) * p.smin;
    // Samples the hand twelve times over 6 s, since a slow drift could pass a single check.
    for (int i = 0; i < 12; ++i) {
        p.h->advance(0.5);
        ASSERT_TRUE(p.hintNear(placeHint)) << "after " << (i + 1) * 0.5 << " s";
    }
    p.h->up();
    EXPECT_EQ(p.plays("tool_back_to_place.mp3"), 0);
    EXPECT_EQ(p.node("carryingSpatula")->getPosition(), p.at(300, 700));
    EXPECT_TRUE(p.hintNear(p.at(300, 800)));
    // Gives a slide back the time it would need, to show that none was started.
    p.h->advance(1);
    EXPECT_EQ(p.node("carryingSpatula")->getPosition(), p.at(300, 700));

    // The finger lands far from the spatula waiting at (300, 700); the touch still counts as
    // picking it up and the drag carries the pancake on.
    p.h->down(p.at(100, 800));
    p.h->move(p.at(740, 400), 0.6);
    EXPECT_EQ(p.plays("tool_pick_up.mp3"), pickUps + 1);
    EXPECT_TRUE(p.shown("platePancake1"));
    EXPECT_FALSE(p.shown("carriedPancake"));
    p.h->up();
}

// Lifted, then let go at once: the pancake stays in sight on the spatula at the pan, the hint
// over it, on any screen shape, and the next drag carries it on.
TEST(StoveCarry, LiftedAndLetGoAtOnceThePancakeWaitsOnTheSpatulaAtThePan) {
    for (auto [w, h] : {std::pair{768, 1024}, std::pair{2048, 1536}, std::pair{480, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        StovePlayer p(w, h);
        p.toBatter();
        p.scoop();
        p.pour();
        p.flip();
        p.h->down(p.centre("panSpatula"));
        p.h->move(p.at(408, 481), kFrame);  // one move, and the lift is its last
        p.h->up();
        ASSERT_TRUE(p.shown("carriedPancake"));
        eng::Rect screen({0, 0}, eng::Director::getInstance()->getVisibleSize());
        // Taken right after the lift, then reused below: the hint is expected 100 units, scaled,
        // above the middle of this same box.
        eng::Rect spatula = p.node("carryingSpatula")->getBoundingBox();
        EXPECT_TRUE(spatula.containsPoint(p.at(408, 481))) << "not under the finger";
        eng::Node* hand = p.h->find("hintHand");
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(screen.containsPoint(hand->getBoundingBox().center()));
        p.h->advance(1);
        EXPECT_TRUE(p.hintNear(spatula.center() + eng::Vec2(0, 100 * p.smin)));

        p.h->down(p.at(100, 800));
        p.h->move(p.at(740, 400), 0.6);
        p.h->up();
        EXPECT_TRUE(p.shown("platePancake1"));
    }
}

TEST(StoveFourPancakes, TheBatterSinksForThreeScoopsAndEachFryingEndsOnThePlate) {
    StovePlayer p;
    p.toBatter();
    // Starts with the height before the first scoop, so four scoops give five readings.
    std::vector<float> batterHeights{p.node("batter")->getPositionY()};
    for (int i = 0; i < 4; ++i) {
        p.scoop();
        p.h->advance(0.3);
        batterHeights.push_back(p.node("batter")->getPositionY());
        p.pour();
        p.flip();
        // Both counts are taken just before the delivery, which has to stop the frying sound once
        // and play the particle sound once.
        int stops = p.h.soundCount("effect", "stop-all");
        int particles = p.plays("particle.mp3");
        p.liftAndCarry();
        EXPECT_EQ(p.h.soundCount("effect", "stop-all"), stops + 1) << "pancake " << i + 1;
        EXPECT_EQ(p.plays("particle.mp3"), particles + 1) << "pancake " << i + 1;
        EXPECT_EQ(p.plays("fry_donut.mp3"), i + 1);
        if (i < 3) p.awaitNextPancake();
    }
    // Each of the first three scoops lowers the batter by 15, from 114 to 69; the fourth leaves it
    // there.
    EXPECT_EQ(batterHeights, (std::vector<float>{114, 99, 84, 69, 69}));
    // The stack stands on the plate in its four places.
    const eng::Vec2 places[] = {{137, 87}, {138, 105}, {143, 126}, {140, 146}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(p.node("platePancake" + std::to_string(i + 1))->getPosition(), places[i]);
    // After the last pancake the serving plate stays at its place on the table, where after the
    // first three it slides away.
    EXPECT_NEAR(p.node("servingPlate")->getPositionX(), 623, 0.01);
    EXPECT_TRUE(p.shown("fryingOil"));  // until the stove is switched off
}

// ---- Back key and pop-ups -----------------------------------------------------------------------

int alertsOpen() {
    // Adds one for each alert in the running scene, so a result of 2 would reveal a second alert
    // stacked on the first.
    int n = 0;
    eng::Director::getInstance()->getCurrentScene()->forEachDescendant(
        [&](eng::Node* node) { n += node->getName() == "ringAlertExtra"; });
    return n;
}

TEST(StovePopUps, TheBackKeyOpensTheExitAlertOnlyWhileNoStepRuns) {
    StovePlayer p;
    p.h->key();
    ASSERT_EQ(alertsOpen(), 1);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
    // The touch goes to the point of the stove button, so the missing beep proves that the alert
    // keeps it from the scene below.
    p.tap("onOffButton");  // under the alert
    EXPECT_EQ(p.plays("beep.mp3"), 0);
    p.h->tap("closeButton");
    p.h->advance(0.3);
    EXPECT_EQ(alertsOpen(), 0);
    p.tap("onOffButton");
    EXPECT_EQ(p.plays("beep.mp3"), 1);

    p.heatUp(4);
    p.h->advance(0.7);
    p.h->drag(p.centre("butter"), p.at(400, 470), 0.3);  // the butter melts for 4 s
    p.h->key();
    EXPECT_EQ(alertsOpen(), 0);
    // Outlasts the rest of the melting; the key that was ignored a moment ago must then work
    // again.
    p.h->advance(4);
    p.h->key();
    EXPECT_EQ(alertsOpen(), 1);
}

TEST(StovePopUps, AToolArrivingUnderAnOpenAlertLeavesTheSceneAsleepUntilItCloses) {
    struct Case {
        const char* arrival;
        // The start functions end without advancing the clock, so the key below arrives while the
        // tool is still on its way.
        void (*start)(StovePlayer&);  // sets a tool sliding in with touches on
        double slide;
    } cases[] = {
        {"butter plate",
         [](StovePlayer& p) {
             p.tap("onOffButton");
             p.heatUp(4);
         },
         0.7},
        {"spoon",
         [](StovePlayer& p) {
             p.toButter();
             p.dropButter();
             p.heatUp(2);
         },
         1.2},
    };
    for (const auto& c : cases) {
        StovePlayer p;
        c.start(p);
        p.h->key();
        ASSERT_EQ(alertsOpen(), 1) << c.arrival;
        // Runs just past the slide, so the tool arrives under the alert. Its arrival would
        // normally give the scene its touches back, and the checks below make sure it does not.
        p.h->advance(c.slide + 0.1);
        p.h->key();
        EXPECT_EQ(alertsOpen(), 1) << c.arrival;
        int beeps = p.plays("beep.mp3");
        p.tap("onOffButton");
        p.tap("increaseButton");
        EXPECT_EQ(p.plays("beep.mp3"), beeps) << c.arrival;
        p.h->tap("closeButton");
        p.h->advance(0.3);
        ASSERT_EQ(alertsOpen(), 0) << c.arrival;
        // A working back key stands for the whole scene being awake, as the key does nothing while
        // touches are off.
        p.h->key();
        EXPECT_EQ(alertsOpen(), 1) << c.arrival;  // the scene is awake again
    }
}

TEST(StovePopUps, AToolCaughtWhileItSlidesInKeepsTouchesOffThroughItsStep) {
    StovePlayer p;
    p.toBatter();
    p.scoop();
    // Done by hand and not with pour, whose long wait would let the spatula finish its slide.
    p.h->drag(p.centre("spoon"), p.at(300, 500), 1);
    // The pan spatula slides in with touches on; a quick finger takes it on its way.
    while (p.node("panSpatula")->getPositionX() > 700) p.h->advance(kFrame);
    p.h->advance(0.1);
    p.h->down(p.centre("panSpatula"));
    p.h->move(p.at(408, 481), kFrame);
    p.h->up();
    EXPECT_EQ(p.plays("item_jump.mp3"), 1);
    p.h->advance(1);  // its slide would have ended by now; the flip has not
    p.h->key();
    EXPECT_EQ(alertsOpen(), 0);
    // Together with the second before it this makes 2.3 s, just past the 2.2 s after which the
    // spatula can be taken again.
    p.h->advance(1.3);
    EXPECT_TRUE(p.hintNear(p.at(510, 630)));
    p.h->key();
    EXPECT_EQ(alertsOpen(), 1);
}

TEST(StovePopUps, AToolHeldWhenTheExitAlertOpensGoesBackAndNoLaterDragMovesIt) {
    struct Case {
        const char* tool;
        void (*prepare)(StovePlayer&);
    } cases[] = {
        {"butter", [](StovePlayer& p) { p.toButter(); }},
        {"spoon", [](StovePlayer& p) { p.toBatter(); }},
        {"panSpatula",
         [](StovePlayer& p) {
             p.toBatter();
             p.scoop();
             p.pour();
         }},
    };
    for (const auto& c : cases) {
        StovePlayer p;
        c.prepare(p);
        eng::Vec2 home = p.node(c.tool)->getPosition();
        p.h->down(p.centre(c.tool));
        // One step to a point away from the targets, so the tool is in the hand and no step has
        // begun when the key comes.
        p.h->move(p.at(480, 580), kFrame);
        ASSERT_NE(p.node(c.tool)->getPosition(), home) << c.tool << " is not held";
        p.h->key();
        ASSERT_EQ(alertsOpen(), 1) << c.tool;
        // Longer than the 0.7 s slide back, so the tool has to be exactly home.
        p.h->advance(1);
        EXPECT_EQ(p.node(c.tool)->getPosition(), home) << c.tool;
        EXPECT_EQ(p.plays("tool_back_to_place.mp3"), 1) << c.tool;
        EXPECT_EQ(p.plays("button.mp3"), 1) << c.tool << ": the alert's click is heard";
        p.h->move(p.at(300, 700), 0.2);  // the finger still on the glass, under the alert
        p.h->up();
        p.h->tap("closeButton");
        p.h->advance(0.3);
        ASSERT_EQ(alertsOpen(), 0) << c.tool;
        // A new drag that starts away from the tool: if the scene still took it as held, it would
        // follow the finger as a carried spatula does.
        p.h->down(p.at(100, 800));
        p.h->move(p.at(300, 700), 0.3);
        p.h->up();
        EXPECT_EQ(p.node(c.tool)->getPosition(), home) << c.tool << " follows a later drag";
        p.h->key();
        EXPECT_EQ(alertsOpen(), 1) << c.tool << ": the scene stays asleep";
    }
}

TEST(StovePopUps, TheButterPlateCaughtWhileItSlidesInStopsThereAndTouchesWaitForTheMelt) {
    StovePlayer p;
    p.tap("onOffButton");
    p.heatUp(4);  // the plate starts its 0.7 s slide
    p.h->advance(0.4);
    eng::Vec2 rest = p.at(623, 351);
    // Makes sure the case is the intended one: the plate must still be more than 20 units right of
    // its resting place when the finger comes down.
    ASSERT_GT(p.node("butterPlate")->getPositionX(), rest.x + 20) << "not sliding any more";
    p.h->down(p.centre("butter"));
    EXPECT_EQ(p.node("butterPlate")->getPosition(), rest);  // taken as arrived, at once
    p.h->move(p.at(400, 470), kFrame);                      // onto the pan: the melt starts
    p.h->up();
    EXPECT_EQ(p.plays("add butter.mp3"), 1);
    // Passes the moment the interrupted slide would have ended, which must neither move the plate
    // nor turn touches on in the middle of the melt.
    p.h->advance(0.5);  // the slide would have ended by now; the melt has not
    EXPECT_EQ(p.node("butterPlate")->getPosition(), rest);
    p.h->key();
    EXPECT_EQ(alertsOpen(), 0);
    p.h->advance(4);
    p.h->key();
    EXPECT_EQ(alertsOpen(), 1);
}

// ---- Missing pictures ---------------------------------------------------------------------------

TEST(StoveAssets, WithoutTheNextButtonsPictureTheFinaleStillGivesTheMenuBack) {
    auto dir = std::filesystem::temp_directory_path() / "stove-level-no-next-button";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(PANCAKE_RESOURCES))
        if (entry.path().filename() != "BT_Level_Next.png")
            std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
    GameOptions o;
    o.resourceDir = dir.string();
    StovePlayer p(o);
    p.toBatter();
    p.cookAllPancakes();
    p.heatDown(5);
    p.tap("onOffButton");
    // The button would show 4 s after switching off, so by now the finale has run its full length
    // without it.
    p.h->advance(4.5);
    EXPECT_EQ(p.h->sceneName(), "Pancake_Level2");
    p.h->key();
    // The alert opens only when touches are back on, so this shows that the finale finished and
    // did not stall at the missing button.
    EXPECT_EQ(alertsOpen(), 1);
}

}  // namespace
