#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/Store.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "promo/MyAds.h"
#include "scenes/common/SceneTraits.h"
#include "scenes/decoration/Decoration.h"
#include "scenes/decoration/ItemCategories.h"
#include "support/Harness.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kButtons[] = {
    "", "syrupButton", "candyButton", "fruitButton", "snacksButton", "juiceButton"};

Decoration* decoration() {
    return screenLayer<Decoration>();
}

// Any node of the scene by name, shown or not.
eng::Node* node(const std::string& name) {
    return decoration()->findDescendantByName(name);
}
eng::Sprite* sprite(const std::string& name) {
    return dynamic_cast<eng::Sprite*>(node(name));
}
std::string item(int tag) {
    return "item" + std::to_string(tag);
}

void expectNear(eng::Vec2 actual, eng::Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

bool logged(Harness& h, const std::string& text) {
    for (auto& e : h->trace().eventsOf("log"))
        if (e.field("text") == text) return true;
    return false;
}

// The scene on a 768 x 1024 screen (sx = sy = smin = 1), once its buttons have slid in.
class DecorationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.start();
        h.enter("onDecoration");
        h->advance(0.45);
        ASSERT_NE(decoration(), nullptr);
    }
    void frames(int n) { h->advance(n * kFrame); }
    int played(const std::string& file) { return h.soundCount("effect", "play", file); }
    int praises() {
        int n = 0;
        for (const auto& voice : kPraiseVoices) n += played(voice);
        return n;
    }
    // Opens a category's list; the first one opened waits for the grid to come down.
    void open(int category) {
        bool first = node("selectionGrid")->getTag() == 0;
        ASSERT_TRUE(h->tap(kButtons[category]));
        if (first) h->advance(1.0);
    }
    void choose(int tag) { ASSERT_TRUE(h->tap(item(tag))) << tag; }
    Harness h;
};

TEST(DecorationEntrance, ButtonsSlideInForASecondWhileNoTouchCounts) {
    Harness h;
    h.start();
    h->host().clearCalls();
    h.enter("onDecoration");
    auto calls = h->host().calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "showAd");
    EXPECT_EQ(calls[1].method, "loadAdmob");
    EXPECT_FALSE(GameState::live().banners.AdManage);
    EXPECT_EQ(static_cast<eng::Node*>(GameState::live().banners.Decorationad1.lock().get()),
              decoration()->getChildByTag(500));

    auto* syrup = node("syrupButton");
    EXPECT_GT(syrup->getPositionX(), -200);
    EXPECT_LT(syrup->getPositionX(), 75);
    int clicks = h.soundCount("effect", "play", "button.mp3");
    h->key();
    h->tap(syrup->getWorldBoundingBox().center());
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), clicks);
    EXPECT_EQ(node("selectionGrid")->getTag(), 0);

    h->advance(0.45);
    // 150 apart from 750 down would put the juice button's lower edge at 90.5, into the banner
    // strip (100 high here): the steps shrink so that it stays 10 above the strip.
    auto* juice = node(kButtons[5]);
    EXPECT_NEAR(juice->getBoundingBox().minY(), 110, 0.01);
    float step = (750 - juice->getPositionY()) / 4;
    EXPECT_LT(step, 150);
    for (int c = 1; c <= 5; ++c)
        expectNear(node(kButtons[c])->getPosition(), {75, 750 - step * (c - 1)}, kButtons[c]);
    expectNear(node("selectionGrid")->getPosition(), {400, 1250}, "grid parked above");
    EXPECT_EQ(h->find("nextButton"), nullptr);
    h->key();
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
}

TEST_F(DecorationTest, EachListHasTwelveThumbnailsInARowAndBadgesOnTheOddOnes) {
    for (int c = 1; c <= 5; ++c) {
        open(c);
        EXPECT_EQ(decoration()->currentCategoryShown(), c);
        const ItemCategory& row = ItemCategories::of(c);
        for (int n = 1; n <= 12; ++n) {
            int tag = c * 100 + n;
            auto* thumb = node(item(tag));
            ASSERT_NE(thumb, nullptr) << tag;
            EXPECT_TRUE(thumb->isVisible()) << tag;
            expectNear(thumb->getPosition(), row.firstItem + eng::Vec2(125.0f * (n - 1), 0),
                       item(tag));
            auto* badge = node("videoBadge" + std::to_string(tag));
            EXPECT_EQ(badge != nullptr, n % 2 == 1) << tag;
            if (badge) {
                expectNear(badge->getPosition(), row.badge, "badge of " + item(tag));
                EXPECT_EQ(badge->getParent(), thumb);
            }
        }
        for (int other = 1; other < c; ++other)
            EXPECT_FALSE(node(item(other * 100 + 2))->isVisible()) << other << " under " << c;
    }
    EXPECT_NEAR(node("item112")->getPositionX(), 1455, 0.01);
    EXPECT_NEAR(node("item512")->getPositionX(), 1465, 0.01);
    EXPECT_NEAR(node("item512")->getPositionY(), 75, 0.01);

    // Opening a list again shows the one already built and enables it again.
    open(2);
    int candies = 0;
    decoration()->forEachDescendant([&](eng::Node* n) { candies += n->getName() == "item201"; });
    EXPECT_EQ(candies, 1);
    auto* candy = dynamic_cast<eng::Button*>(node("item202"));
    EXPECT_TRUE(candy->isVisible() && candy->isEnabled());
    EXPECT_FALSE(dynamic_cast<eng::Button*>(node("item502"))->isEnabled());
}

TEST_F(DecorationTest, OnlyTheFirstCategoryOpenedBringsTheGridDownAndTouchesWaitForIt) {
    ASSERT_TRUE(h->tap("fruitButton"));
    EXPECT_EQ(node("selectionGrid")->getTag(), 1);
    h->advance(0.5);
    int clicks = played("button.mp3");
    h->tap(node("candyButton")->getWorldBoundingBox().center());
    EXPECT_EQ(played("button.mp3"), clicks);
    EXPECT_EQ(decoration()->currentCategoryShown(), 3);
    h->advance(0.5);
    expectNear(node("selectionGrid")->getPosition(), {415, 700}, "grid open");
    ASSERT_TRUE(h->tap("candyButton"));
    EXPECT_EQ(decoration()->currentCategoryShown(), 2);
    EXPECT_EQ(node("selectionGrid")->getNumberOfRunningActions(), 0);
    expectNear(node("selectionGrid")->getPosition(), {415, 700}, "grid stays");
}

TEST_F(DecorationTest, TheListScrollsToItsTwelfthThumbnail) {
    open(1);
    h->tap("item112");  // its place lies outside the list's window
    EXPECT_EQ(decoration()->chosenItemOf(1), 0);
    for (int i = 0; i < 3; ++i) h->drag({640, 710}, {190, 710}, 0.3);
    h->advance(0.5);
    ASSERT_TRUE(h->tap("item112"));
    EXPECT_EQ(decoration()->chosenItemOf(1), 12);
    EXPECT_EQ(sprite("syrupLayer")->getFileName(), "screen3_syrup_12.png");
}

// A list left scrolled to its end: the next list opened, and the same one opened again, start at
// their first thumbnail, which a tap reaches at once.
TEST_F(DecorationTest, EachListOpensAtItsStartWhereverTheLastOneWasLeft) {
    open(1);
    for (int i = 0; i < 3; ++i) h->drag({640, 710}, {190, 710}, 0.3);
    h->advance(0.5);
    ASSERT_NE(h->find("item112"), nullptr);
    for (int category : {2, 2, 1}) {
        SCOPED_TRACE(category);
        open(category);
        int first = category * 100 + 1 + 1;  // the first item without a lock
        ASSERT_TRUE(h->tap("item" + std::to_string(first)));
        h->advance(1.2);
        EXPECT_EQ(decoration()->chosenItemOf(category), 2);
        for (int i = 0; i < 3; ++i) h->drag({640, 710}, {190, 710}, 0.3);
        h->advance(0.5);
    }
}

// The first choice of each category, and when it has landed on the plate.
TEST_F(DecorationTest, FirstChoicesLandOnThePlateAtTheirMoment) {
    struct Case {
        int category, tag;
        const char* layer;
        const char* picture;
        int landsAtFrame;
    } cases[] = {
        {1, 102, "syrupLayer", "screen3_syrup_2.png", 30},
        {2, 204, "candyLayer", "screen3_candy_4.png", 30},
        {3, 302, "fruitLayer", "screen3_fruit_2.png", 30},
        {4, 402, "snacksLayer", "screen3_snacks_2.png", 60},
        {5, 502, "juiceFill", "screen3_juice_2.png", 60},
    };
    for (const auto& c : cases) {
        open(c.category);
        int sparkles = played("particle.mp3"), voices = praises();
        choose(c.tag);  // the release starts the steps and counts as their first frame
        frames(c.landsAtFrame - 2);
        EXPECT_EQ(played("particle.mp3"), sparkles) << c.tag;
        frames(1);
        EXPECT_EQ(played("particle.mp3"), sparkles + 1) << c.tag;
        EXPECT_EQ(praises(), voices + 1) << c.tag;
        EXPECT_TRUE(sprite(c.layer)->isVisible()) << c.tag;
        EXPECT_EQ(sprite(c.layer)->getFileName(), c.picture) << c.tag;
        EXPECT_EQ(decoration()->chosenItemOf(c.category), c.tag % 100);
        h->advance(0.5);
    }
    EXPECT_FLOAT_EQ(sprite("syrupLayer")->getScaleY(), 1);
    for (const char* copy : {"flyingCandy", "flyingFruit", "flyingSnacks"}) {
        EXPECT_FALSE(sprite(copy)->isVisible()) << copy;
        expectNear(sprite(copy)->getPosition(), {391, 593}, copy);
    }
    expectNear(node("snacksPlate")->getPosition(), {622, 220}, "snacks plate");
    expectNear(node("glassBack")->getPosition(), {665, 437}, "glass back");
    expectNear(node("glassFront")->getPosition(), {665, 437}, "glass front");
}

TEST_F(DecorationTest, FlightsCarryThePictureAndComeBackHidden) {
    open(2);
    choose(204);
    auto* flying = sprite("flyingCandy");
    EXPECT_TRUE(flying->isVisible());
    EXPECT_EQ(flying->getFileName(), "screen3_candy_4.png");
    frames(14);
    EXPECT_LT(flying->getPositionY(), 593);
    EXPECT_GT(flying->getPositionY(), 442);
    // A candy tap during the flight is dropped without a sound.
    int clicks = played("button.mp3");
    choose(203);
    EXPECT_EQ(played("button.mp3"), clicks);
    h->advance(0.5);
    EXPECT_EQ(sprite("candyLayer")->getFileName(), "screen3_candy_4.png");

    open(4);
    choose(402);
    EXPECT_FALSE(sprite("flyingSnacks")->isVisible());  // waits for the side plate
    EXPECT_TRUE(sprite("snacksPlate")->isVisible());
    frames(30);
    EXPECT_TRUE(sprite("flyingSnacks")->isVisible());
    EXPECT_FALSE(sprite("snacksLayer")->isVisible());
}

TEST_F(DecorationTest, LaterChoicesReplaceThePictureWithoutRepeatingTheEntrances) {
    for (int c = 1; c <= 5; ++c) {
        open(c);
        choose(c * 100 + 2);
        h->advance(1.1);
    }
    h->advance(3.1);  // the arrow's reveal
    int sparkles = played("particle.mp3"), voices = praises();

    open(1);
    choose(104);  // pours again from zero height
    EXPECT_LT(sprite("syrupLayer")->getScaleY(), 0.1f);
    EXPECT_EQ(sprite("syrupLayer")->getFileName(), "screen3_syrup_4.png");
    h->advance(0.5);
    EXPECT_FLOAT_EQ(sprite("syrupLayer")->getScaleY(), 1);

    open(3);
    choose(304);  // swapped on the plate at once, no flight
    EXPECT_EQ(sprite("fruitLayer")->getFileName(), "screen3_fruit_4.png");
    EXPECT_FALSE(sprite("flyingFruit")->isVisible());

    open(4);
    choose(404);  // flies at once, the side plate stays
    EXPECT_TRUE(sprite("flyingSnacks")->isVisible());
    EXPECT_EQ(node("snacksPlate")->getNumberOfRunningActions(), 0);
    frames(29);
    EXPECT_EQ(sprite("snacksLayer")->getFileName(), "screen3_snacks_4.png");

    open(5);
    int fireworks = played("particle.mp3");
    choose(504);  // the glass is on the table: praise and firework at once
    EXPECT_EQ(played("particle.mp3"), fireworks + 1);
    EXPECT_EQ(sprite("juiceFill")->getFileName(), "screen3_juice_4.png");
    expectNear(node("glassBack")->getPosition(), {665, 437}, "glass stays");

    h->advance(3.5);
    EXPECT_EQ(played("particle.mp3"), sparkles + 4);  // one each, no second reveal
    EXPECT_EQ(praises(), voices + 4);
    EXPECT_EQ(decoration()->categoriesChosenCount(), 0);
}

TEST_F(DecorationTest, TheFifthCategoryWhateverTheOrderRevealsTheArrowThreeSecondsLater) {
    const int order[] = {5, 1, 3, 2, 4};
    for (int i = 0; i < 5; ++i) {
        open(order[i]);
        choose(order[i] * 100 + 2);
        if (i < 4) {
            h->advance(1.1);
            EXPECT_EQ(decoration()->categoriesChosenCount(), i + 1);
        }
    }
    // The fifth choice: touches off for the reveal.
    int clicks = played("button.mp3");
    h->tap(node("candyButton")->getWorldBoundingBox().center());
    h->tap(node("item404")->getWorldBoundingBox().center());
    EXPECT_EQ(played("button.mp3"), clicks);
    EXPECT_EQ(decoration()->chosenItemOf(4), 2);
    auto* background = node("background");
    size_t emitters = background->getChildren().size();
    h->advance(2.0 - 6 * kFrame);  // ribbons fall 1.5 + 0.5 s after the choice
    EXPECT_EQ(background->getChildren().size(), emitters);
    frames(1);
    EXPECT_EQ(background->getChildren().size(), emitters + 1);
    auto* ribbons = dynamic_cast<eng::ParticleSystemQuad*>(background->getChildren().back().get());
    ASSERT_NE(ribbons, nullptr);
    EXPECT_EQ(ribbons->getGlobalZOrder(), 1);
    h->advance(1.0 - kFrame);
    EXPECT_EQ(h->find("nextButton"), nullptr);
    int voices = praises();
    frames(1);  // 3 s: the arrow, its firework, touches back, praise
    ASSERT_NE(h->find("nextButton"), nullptr);
    EXPECT_EQ(h->find("nextButton")->getTag(), 1);
    EXPECT_EQ(praises(), voices + 1);
    ASSERT_TRUE(h->tap("candyButton"));
    EXPECT_EQ(played("button.mp3"), clicks + 1);
}

// Only the eating stage takes bites: taps on the stack and the snack while the plate is being
// decorated, or once the arrow shows but before it is tapped, eat nothing.
TEST_F(DecorationTest, TouchesOnTheFoodTakeNoBiteBeforeEating) {
    const eng::Vec2 onCake{360, 314}, onSnack{622, 190};
    auto expectNoBite = [&](const char* when) {
        for (eng::Vec2 at : {onCake, onSnack}) {
            h->tap(at);
            h->advance(0.4);
        }
        EXPECT_EQ(decoration()->bites(), 0) << when;
        EXPECT_EQ(played("eat_sound_effect.mp3"), 0) << when;
        EXPECT_EQ(played("yummy.mp3"), 0) << when;
    };
    for (int c = 1; c <= 5; ++c) {
        open(c);
        choose(c * 100 + 2);
        h->advance(c < 5 ? 1.1 : 3.1);
        if (c == 4) expectNoBite("with the snack on its plate, decorating");
    }
    ASSERT_NE(h->find("nextButton"), nullptr);
    expectNoBite("with the arrow shown");
}

TEST_F(DecorationTest, ALockedItemAsksForAVideoAndTheRewardUnlocksIt) {
    open(1);
    int clicks = played("button.mp3");
    choose(101);
    EXPECT_EQ(played("button.mp3"), clicks + 1);
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 52);
    EXPECT_EQ(GameState::live().host.requestVideoItemIndex, 1);
    EXPECT_EQ(decoration()->pendingVideo(), 1);
    EXPECT_TRUE(logged(h, "Tag=101"));
    h->advance(0.6);
    EXPECT_FLOAT_EQ(sprite("syrupLayer")->getScaleY(), 0);  // not applied
    h->tap(node("candyButton")->getWorldBoundingBox().center());
    EXPECT_EQ(decoration()->currentCategoryShown(), 1);  // touches are off under the alert

    ASSERT_TRUE(h->tap("videoButton"));
    EXPECT_EQ(h.hostCount("loadAdcolony_Reward"), 1);
    h->advance(0.5);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_NE(h->find("videoBadge101"), nullptr);  // the video is still playing
    // The desktop host rewards the video a second after it was asked for.
    for (int n = 0; n < 60 && !eng::Store::instance().getBool("V4VC_PlayVideo1"); ++n) frames(1);
    ASSERT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
    frames(1);
    EXPECT_EQ(h->find("videoBadge101"), nullptr);
    EXPECT_NE(h->find("videoBadge103"), nullptr);
    choose(101);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(decoration()->chosenItemOf(1), 1);
    EXPECT_EQ(sprite("syrupLayer")->getFileName(), "screen3_syrup_1.png");
}

// The desktop's stand-in video covers the screen as a phone's does: another locked item tapped
// while it plays opens nothing, and the reward goes to the item whose video was asked for, even
// when another offer has been opened before the reward comes.
TEST_F(DecorationTest, WhileTheVideoPlaysNothingIsTouchedAndTheRewardGoesToItsItem) {
    auto& store = eng::Store::instance();
    open(1);
    choose(101);
    ASSERT_TRUE(h->tap("videoButton"));
    h->advance(0.5);  // the offer has closed; the video plays on
    ASSERT_TRUE(h->host().videoShown());
    ASSERT_EQ(h->find("ringAlertExtra"), nullptr);
    h->tap(node("item103")->getWorldBoundingBox().center());
    h->key();
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr) << "a touch or key got through the video";
    EXPECT_EQ(GameState::live().host.requestVideoItemIndex, 1);
    h->advance(0.6);
    EXPECT_FALSE(h->host().videoShown());
    EXPECT_TRUE(store.getBool("V4VC_PlayVideo1"));
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo2"));

    choose(103);  // touches are back once the video has ended
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    ASSERT_TRUE(h->tap("videoButton"));
    GameState::live().host.requestVideoItemIndex =
        4;  // another item's offer, before the reward arrives
    h->advance(1.2);
    EXPECT_TRUE(store.getBool("V4VC_PlayVideo2"));
    EXPECT_FALSE(store.getBool("V4VC_PlayVideo4"));
}

TEST_F(DecorationTest, ClosingTheVideoOfferLeavesEachLockedItemLocked) {
    struct Case {
        int category, tag, video;
    } cases[] = {{2, 203, 8}, {3, 301, 13}, {4, 403, 20}, {5, 503, 26}};
    for (const auto& c : cases) {
        open(c.category);
        choose(c.tag);
        EXPECT_EQ(GameState::live().host.requestVideoItemIndex, c.video) << c.tag;
        h->advance(0.5);
        ASSERT_TRUE(h->tap("closeButton")) << c.tag;
        h->advance(0.5);
        EXPECT_EQ(h->find("ringAlertExtra"), nullptr) << c.tag;
        EXPECT_NE(h->find("videoBadge" + std::to_string(c.tag)), nullptr) << c.tag;
        EXPECT_EQ(decoration()->chosenItemOf(c.category), 0) << c.tag;
    }
    ASSERT_TRUE(h->tap("syrupButton"));  // touches came back
    EXPECT_EQ(decoration()->currentCategoryShown(), 1);
}

TEST_F(DecorationTest, TheFruitFollowsTheFingerOnlyInsideTheTopPancake) {
    open(3);
    choose(302);
    h->advance(0.6);
    auto* fruit = sprite("fruitLayer");
    auto* plate = node("plate");  // at (356, 314), 412 x 356: its origin is (150, 136)
    auto onScreen = [plate](float x, float y) { return plate->convertToWorldSpace({x, y}); };
    expectNear(fruit->getPosition(), {113, 257}, "fruit start");

    h->down(onScreen(113, 257));
    h->move(onScreen(200, 250), kFrame);
    expectNear(fruit->getPosition(), {200, 250}, "inside");
    h->move(onScreen(300, 250), kFrame);
    expectNear(fruit->getPosition(), {200, 250}, "outside: stays");
    h->move(onScreen(282, 224), kFrame);
    expectNear(fruit->getPosition(), {282, 224}, "back inside, on the corner");
    h->up();
    h->drag(onScreen(30, 30), onScreen(150, 260), 0.2);  // not a grab
    expectNear(fruit->getPosition(), {282, 224}, "let go");

    // A pop-up that takes the touches while the fruit is held lets go of it.
    h->down(onScreen(282, 224));
    h->key();
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    h->up();
    ASSERT_TRUE(h->tap("closeButton"));
    h->advance(0.4);
    h->drag(onScreen(30, 30), onScreen(150, 260), 0.2);
    expectNear(fruit->getPosition(), {282, 224}, "let go under the alert");

    open(2);  // another list: the fruit is fixed
    h->drag(onScreen(282, 224), onScreen(150, 260), 0.2);
    expectNear(fruit->getPosition(), {282, 224}, "candy list");
}

TEST_F(DecorationTest, TheExitAlertTurnsTouchesOffUntilItCloses) {
    int clicks = played("button.mp3");
    h->key();
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(played("button.mp3"), clicks + 1);
    h->key();  // the menu is off: no second alert
    int alerts = 0;
    decoration()->forEachDescendant(
        [&](eng::Node* n) { alerts += n->getName() == "ringAlertExtra"; });
    EXPECT_EQ(alerts, 1);
    h->tap(node("juiceButton")->getWorldBoundingBox().center());
    EXPECT_EQ(decoration()->currentCategoryShown(), 0);
    ASSERT_TRUE(h->tap("closeButton"));
    h->advance(0.4);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);
    ASSERT_TRUE(h->tap("juiceButton"));
    EXPECT_EQ(decoration()->currentCategoryShown(), 5);
}

TEST(DecorationAssets, MissingPicturesAndParticleFilesLeaveTheSceneRunning) {
    auto empty = std::filesystem::temp_directory_path() / "decoration-no-assets";
    std::filesystem::create_directories(empty);
    GameOptions o;
    o.resourceDir = empty.string();
    Harness h(o);
    h.start();
    h.enter("onDecoration");
    h->advance(1);
    ASSERT_NE(decoration(), nullptr);
    EXPECT_EQ(sprite("plate")->getFileName(), "");  // an empty stand-in
    h->tap(h->designPoint(75, 750));
    h->drag(h->designPoint(263, 393), h->designPoint(200, 390), 0.3);
    h->tap(h->designPoint(665, 437));
    h->key();
    h->advance(1);
    EXPECT_EQ(h->sceneName(), "Decoration");
    std::filesystem::remove_all(empty);
}

}  // namespace
