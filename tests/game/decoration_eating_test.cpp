#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/Director.h"
#include "engine/PictureWriter.h"
#include "engine/Sprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/MenuItemImage.h"
#include "scenes/common/SceneTraits.h"
#include "scenes/decoration/Decoration.h"
#include "scenes/decoration/DishPicture.h"
#include "support/Harness.h"

namespace {

constexpr double kFrame = 1.0 / 60;
const char* const kButtons[] = {
    "", "syrupButton", "candyButton", "fruitButton", "snacksButton", "juiceButton"};

Decoration* decoration() {
    return screenLayer<Decoration>();
}

eng::Node* node(const std::string& name) {
    return decoration()->findDescendantByName(name);
}

eng::MenuItemImage* nextButton() {
    return dynamic_cast<eng::MenuItemImage*>(node("nextButton"));
}

eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

// On a 768 x 1024 screen: the pancake stack covers 190..530 x 168..460, the side plate with the
// snack 517..727 x 155..285 and the glass 580..750 x 312..562.
constexpr eng::Vec2 kOnCake{360, 314};
constexpr eng::Vec2 kOnGlass{665, 437};

// The scene decorated with one free item of each category, the arrow shown.
class EatingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h.start();
        h.enter("onDecoration");
        h->advance(0.45);
        ASSERT_NE(decoration(), nullptr);
        ASSERT_EQ(h.decorateWithOneOfEach(), "");
        ASSERT_NE(h->find("nextButton"), nullptr);
    }
    void frames(int n) { h->advance(n * kFrame); }
    int played(const std::string& file) { return h.soundCount("effect", "play", file); }
    int stops() { return h.soundCount("effect", "stop-all"); }
    // The id of the last effect started with this file (0: none).
    unsigned lastPlayed(const std::string& file) {
        unsigned id = 0;
        for (const auto& e : h->trace().eventsOf("sound"))
            if (e.field("action") == "play" && e.field("file") == file)
                id = static_cast<unsigned>(std::stoul(e.field("id")));
        return id;
    }
    int praises() {
        int n = 0;
        for (const auto& voice : kPraiseVoices) n += played(voice);
        return n;
    }
    // The arrow, then the tap-to-eat hint's run, after which touches count again.
    void startEating() {
        ASSERT_TRUE(h->tap("nextButton"));
        h->advance(4.8);
    }
    void bites(int n, eng::Vec2 at = kOnCake) {
        for (int i = 0; i < n; ++i) {
            h->tap(at);
            h->advance(0.1);
        }
    }
    void drink() {
        h->down(kOnGlass);
        h->advance(1.0);
        h->up();
    }
    float juiceY() { return node("juiceFill")->getPositionY(); }
    Harness h;
};

TEST_F(EatingTest, TheArrowFreezesTheTableIntoTwoPicturesAndSavesTheDishPicture) {
    ASSERT_TRUE(h->tap("nextButton"));
    auto sounds = h->trace().eventsOf("sound");
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2].field("action"), "stop-all");
    EXPECT_EQ(sounds.back().field("file"), "button.mp3");

    EXPECT_EQ(decoration()->eatingStageNow(), 2);
    auto* next = nextButton();
    EXPECT_EQ(next->getTag(), 2);
    EXPECT_FALSE(next->isVisible() || next->isEnabled());
    EXPECT_EQ(next->getNormalImage(), "BT_Camera.png");
    EXPECT_EQ(next->getSelectedImage(), "BT_Camera.png");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(h->find(kButtons[c]), nullptr) << kButtons[c];
    EXPECT_EQ(node("myAds")->getScale(), 0);

    for (const char* food : {"cake", "syrupLayer", "candyLayer", "fruitLayer", "snacksLayer"})
        EXPECT_FALSE(node(food)->isVisible()) << food;
    // The empty table beneath is made and drawn once the dish picture is drawn and read back,
    // a band of it a frame.
    int drawing = DishPicture::framesToDraw({768, 1024});
    EXPECT_GT(drawing, 1);
    frames(drawing);
    EXPECT_EQ(node("lowerTexture"), nullptr);
    frames(1);
    struct Layer {
        const char* name;
        int z;
    } layers[] = {{"glassBack", 9}, {"lowerTexture", 10}, {"upperTexture", 11}, {"glassFront", 12}};
    for (const auto& l : layers) {
        EXPECT_NE(h->find(l.name), nullptr) << l.name;
        EXPECT_EQ(node(l.name)->getLocalZOrder(), l.z) << l.name;
    }
    // Both pictures cover the food, the glass and the juice's way down, and not the whole screen.
    const eng::Rect screen(0, 0, 768, 1024);
    eng::Rect upper = node("upperTexture")->getWorldBoundingBox();
    EXPECT_EQ(upper, node("lowerTexture")->getWorldBoundingBox());
    for (const char* covered : {"cake", "snacksLayer", "glassBack", "fruitLayer"}) {
        eng::Rect box = node(covered)->getWorldBoundingBox();
        EXPECT_TRUE(upper.containsPoint(box.origin) &&
                    upper.containsPoint({box.maxX(), box.maxY()}))
            << covered;
    }
    eng::Rect glass = node("glassBack")->getWorldBoundingBox();
    EXPECT_LE(upper.minY(), glass.midY() - 150 - node("juiceFill")->getContentSize().height / 2);
    EXPECT_LT(upper.size.width * upper.size.height, screen.size.width * screen.size.height / 2);

    auto* grid = node("selectionGrid");
    auto* hint = node("tapToEatHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getPosition(), eng::Vec2(356, 1200));
    EXPECT_FLOAT_EQ(hint->getScale(), 0.9f);
    EXPECT_EQ(hint->getGlobalZOrder(), 1);
    h->advance(1.0 - (drawing + 2) * kFrame);  // the frames above
    EXPECT_EQ(grid->getPosition(), eng::Vec2(415, 700));
    h->advance(1.0);
    EXPECT_EQ(grid->getPosition(), eng::Vec2(415, 1200));
    h->advance(0.5);
    EXPECT_EQ(hint->getPosition(), eng::Vec2(356, 314));
    h->advance(2.25);
    EXPECT_FALSE(hint->isVisible());

    // The picture is written on a worker and reported in a frame after it has landed.
    eng::PictureWriter::instance().waitIdle();
    frames(1);
    bool saved = false;
    for (auto& e : h->trace().eventsOf("file")) saved |= e.field("name") == "RenderedImage.jpg";
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(h->dataDir() + "/RenderedImage.jpg"));
}

// A child changes the candy, the snack and the syrup and taps the arrow before they have landed:
// the new ones are on the plate when the table is frozen, nothing is left in mid-air, and no
// late praise of them is heard once eating has begun.
TEST_F(EatingTest, TheArrowLandsChoicesStillFlyingOrPouring) {
    const struct {
        const char* button;
        const char* item;
    } changes[] = {
        {"candyButton", "item204"}, {"snacksButton", "item404"}, {"syrupButton", "item104"}};
    for (const auto& c : changes) {
        ASSERT_TRUE(h->tap(c.button));
        ASSERT_TRUE(h->tap(c.item));
    }
    ASSERT_GT(node("flyingCandy")->getNumberOfRunningActions(), 0) << "the candy has landed";
    ASSERT_TRUE(h->tap("nextButton"));
    ASSERT_EQ(decoration()->eatingStageNow(), 2);
    double tapped = h->clock();

    auto picture = [](const char* name) {
        return static_cast<eng::Sprite*>(node(name))->getFileName();
    };
    EXPECT_EQ(picture("candyLayer"), "screen3_candy_4.png");
    EXPECT_EQ(picture("snacksLayer"), "screen3_snacks_4.png");
    EXPECT_EQ(picture("syrupLayer"), "screen3_syrup_4.png");
    EXPECT_FLOAT_EQ(node("syrupLayer")->getScaleY(), 1);
    for (const char* copy : {"flyingCandy", "flyingSnacks"}) {
        EXPECT_FALSE(node(copy)->isVisible()) << copy;
        EXPECT_EQ(node(copy)->getNumberOfRunningActions(), 0) << copy;
    }
    h->advance(1.0);
    int latePraise = 0;
    for (const auto& e : h->trace().eventsOf("sound"))
        for (const auto& voice : kPraiseVoices)
            latePraise += e.t > tapped && e.field("action") == "play" && e.field("file") == voice;
    EXPECT_EQ(latePraise, 0);
}

// The picture is written on a worker; a phone may end an app soon after it leaves the screen.
TEST_F(EatingTest, LeavingForTheBackgroundRightAfterTheArrowLeavesThePictureOnDisk) {
    ASSERT_TRUE(h->tap("nextButton"));
    h->background();
    EXPECT_EQ(eng::PictureWriter::instance().pending(), 0u);
    EXPECT_TRUE(std::filesystem::exists(h->dataDir() + "/RenderedImage.jpg"));
    EXPECT_FALSE(std::filesystem::exists(h->dataDir() + "/RenderedImage.jpg.tmp"));
    h->foreground();
}

TEST_F(EatingTest, TouchesWaitForTheTapToEatHintToGo) {
    ASSERT_TRUE(h->tap("nextButton"));
    h->advance(4.75 - 4 * kFrame);
    h->tap(kOnCake);
    h->tap(kOnGlass);  // touched in the hint's last frame
    EXPECT_EQ(decoration()->bites(), 0);
    EXPECT_EQ(played("drinkGlass.mp3"), 0);
    h->tap(kOnCake);
    EXPECT_EQ(decoration()->bites(), 1);
}

TEST_F(EatingTest, ABiteCrunchesAtOnceAndSaysYummyAThirdOfASecondLater) {
    startEating();
    size_t children = decoration()->getChildren().size();
    h->tap(kOnCake);
    EXPECT_EQ(decoration()->bites(), 1);
    EXPECT_EQ(played("eat_sound_effect.mp3"), 1);
    bool logged = false;
    for (auto& e : h->trace().eventsOf("log")) logged |= e.field("text") == "Count=1";
    EXPECT_TRUE(logged);
    ASSERT_EQ(decoration()->getChildren().size(), children + 1);
    auto* crumbs = dynamic_cast<eng::ParticleSystemQuad*>(decoration()->getChildren().back().get());
    ASSERT_NE(crumbs, nullptr);
    EXPECT_EQ(crumbs->getPosition(), kOnCake);
    EXPECT_EQ(crumbs->getLocalZOrder(), 14);
    EXPECT_EQ(node("biteEraser")->getPosition(), kOnCake);
    h->advance(0.25);
    EXPECT_EQ(played("yummy.mp3"), 0);
    h->advance(0.05);
    EXPECT_EQ(played("yummy.mp3"), 1);
}

TEST_F(EatingTest, TheBiteVoiceIsChosenByTheCountWhenItPlays) {
    startEating();
    struct Case {
        double gapAfter;
        const char* voice;
    } cases[] = {{0.5, "yummy.mp3"}, {0.5, "tasty.mp3"}, {0.5, "my_favorite-02.mp3"}, {0.5, ""}};
    for (const auto& c : cases) {
        int voices = played("yummy.mp3") + played("tasty.mp3") + played("my_favorite-02.mp3");
        h->tap(kOnCake);
        h->advance(c.gapAfter);
        int now = played("yummy.mp3") + played("tasty.mp3") + played("my_favorite-02.mp3");
        if (*c.voice) {
            EXPECT_EQ(played(c.voice), 1) << c.voice;
            EXPECT_EQ(now, voices + 1) << c.voice;
        } else {
            EXPECT_EQ(now, voices);  // the fourth bite is silent
        }
    }
}

TEST_F(EatingTest, TwoQuickBitesBothSayTasty) {
    startEating();
    h->tap(kOnCake);
    h->tap(kOnCake);
    h->advance(0.5);
    EXPECT_EQ(played("tasty.mp3"), 2);
    EXPECT_EQ(played("yummy.mp3"), 0);
}

// The food's boxes as first drawn count, eaten or not; the snack is tested in its own
// coordinates against its box in the side plate's, so it answers 15 points higher than drawn.
TEST_F(EatingTest, BitesCountOverTheFoodAsFirstDrawnAndNowhereElse) {
    startEating();
    struct Case {
        eng::Vec2 at;
        bool bites;
        const char* where;
    } cases[] = {
        {kOnCake, true, "the stack"},
        {kOnCake, true, "the same place, already eaten"},
        {{192, 170}, true, "the stack's lower-left corner"},
        {{170, 314}, false, "the plate's rim"},
        {{622, 190}, true, "the snack"},
        {{622, 178}, false, "the snack's bottom 15 points"},
        {{622, 310}, true, "15 points over the snack's top"},
        {{700, 100}, false, "the table"},
        {{384, 800}, false, "the wall"},
    };
    for (const auto& c : cases) {
        int before = decoration()->bites();
        h->tap(c.at);
        EXPECT_EQ(decoration()->bites(), before + (c.bites ? 1 : 0)) << c.where;
        h->advance(0.1);
    }
}

TEST_F(EatingTest, HoldingTheGlassDrinksTheJuiceAndLiftingStopsTheSlurp) {
    startEating();
    float start = juiceY();
    EXPECT_FLOAT_EQ(start, 125);  // the glass back's centre
    int stopped = stops();
    h->down(kOnGlass);
    EXPECT_EQ(stops(), stopped + 1);
    EXPECT_EQ(played("drinkGlass.mp3"), 1);
    EXPECT_EQ(h->trace().eventsOf("sound").back().field("loop"), "true");
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(juiceY(), start - 2);  // the touch and the frame's step

    frames(47);  // 49 points down
    EXPECT_EQ(decoration()->drinks(), 0);
    frames(1);  // 50: the drink counts, about 0.8 s in
    EXPECT_EQ(decoration()->drinks(), 1);
    h->advance(3.0);
    EXPECT_FLOAT_EQ(juiceY(), start - 151);  // the level stops about 150 down
    EXPECT_EQ(decoration()->drinks(), 1);

    h->up();
    EXPECT_EQ(stops(), stopped + 2);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);

    // On the empty glass: no slurp, the level stays.
    h->down(kOnGlass);
    EXPECT_EQ(played("drinkGlass.mp3"), 1);
    h->advance(0.5);
    EXPECT_FLOAT_EQ(juiceY(), start - 151);
    h->up();
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
}

TEST_F(EatingTest, ASipTooShortToCountStillRestoresTheMusic) {
    startEating();
    h->down(kOnGlass);
    h->advance(0.3);
    h->up();
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(decoration()->drinks(), 0);
    h->down(kOnGlass);  // the drink goes on from where the level stands
    h->advance(0.5);
    EXPECT_EQ(decoration()->drinks(), 1);
    h->up();
}

TEST_F(EatingTest, APopUpOpenedWhileDrinkingEndsTheSip) {
    startEating();
    h->down(kOnGlass);
    h->advance(0.3);
    ASSERT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.4f);
    int stopped = stops();
    unsigned slurp = lastPlayed("drinkGlass.mp3");
    h->key();  // the exit alert takes the touches while the finger is still down
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(stops(), stopped);
    EXPECT_FALSE(audio().isEffectPlaying(slurp));
    EXPECT_TRUE(audio().isEffectPlaying(lastPlayed("button.mp3")));  // the alert's click is heard
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    float level = juiceY();
    h->advance(0.5);
    EXPECT_FLOAT_EQ(juiceY(), level);  // no more drinking under the alert
    h->up();
}

// Ten bites and the drink, in either order: the camera shows 0.5 s after the second of them.
class CameraTest : public EatingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CameraTest, WaitsForTenBitesAndTheDrink) {
    bool bitesFirst = GetParam();
    startEating();
    if (bitesFirst)
        bites(10);
    else
        drink();
    h->advance(2.0);
    EXPECT_EQ(h->find("nextButton"), nullptr);
    int sparkles = played("particle.mp3"), voices = praises();
    if (bitesFirst) {
        h->down(kOnGlass);
        for (int n = 0; n < 120 && decoration()->drinks() == 0; ++n) frames(1);
        ASSERT_EQ(decoration()->drinks(), 1);
        h->advance(0.45);
        EXPECT_EQ(h->find("nextButton"), nullptr);
        h->advance(0.1);
        h->up();
    } else {
        bites(9);
        h->advance(2.0);
        EXPECT_EQ(h->find("nextButton"), nullptr);
        h->tap(kOnCake);  // the touch's frame is the first of the wait
        frames(27);
        EXPECT_EQ(h->find("nextButton"), nullptr);
        frames(1);
    }
    ASSERT_NE(h->find("nextButton"), nullptr);
    EXPECT_TRUE(nextButton()->isEnabled());
    EXPECT_EQ(played("particle.mp3"), sparkles + 1);  // its firework
    EXPECT_EQ(praises(), voices);
    h->advance(1.0);
    EXPECT_EQ(praises(), voices + 1);
    h->advance(2.0);
    EXPECT_EQ(played("particle.mp3"), sparkles + 1);  // once
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, CameraTest, ::testing::Bool());

// The whole eating stage played by touch, to the photo screen.
TEST_F(EatingTest, TheCameraLeadsToThePhotoScreenWithTheDishPicture) {
    startEating();
    bites(10);
    drink();
    h->advance(1.6);
    ASSERT_NE(h->find("nextButton"), nullptr);
    EXPECT_EQ(node("myAds")->getScale(), 0);  // no in-house banner for the rest of the scene

    int stopped = stops();
    ASSERT_TRUE(h->tap("nextButton"));
    EXPECT_EQ(stops(), stopped + 1);
    EXPECT_EQ(h->trace().eventsOf("sound").back().field("file"), "camera.mp3");
    EXPECT_EQ(nextButton()->getTag(), 3);
    h->tap(kOnCake);  // touches are off from the camera tap on
    EXPECT_EQ(decoration()->bites(), 10);
    auto* director = eng::Director::getInstance();
    frames(20);  // the button's 0.4 s pulse, then the scene changes at once
    EXPECT_FALSE(director->isInTransition());
    frames(2);
    EXPECT_TRUE(director->isInTransition());
    h->advance(0.6);
    EXPECT_EQ(h->sceneName(), "LastScreen");
    // The photo shows the picture drawn at the arrow; its file is written on a worker.
    eng::PictureWriter::instance().waitIdle();
    EXPECT_TRUE(std::filesystem::exists(h->dataDir() + "/RenderedImage.jpg"));
}

// Ten bites and no sip: the hint hand points at the glass until the first sip; a child who has
// already sipped sees no hand.
TEST_F(EatingTest, TenBitesWithoutASipBringTheHintHandToTheGlassUntilTheFirstSip) {
    startEating();
    bites(9);
    EXPECT_EQ(h->find("drinkHint"), nullptr);
    bites(1);
    eng::Node* hand = h->find("drinkHint");
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(node("glassFront")->getBoundingBox().intersectsRect(hand->getBoundingBox()));
    float low = hand->getPositionY(), high = low;
    for (int i = 0; i < 180; ++i) {  // three of its bobs
        frames(1);
        low = std::min(low, hand->getPositionY());
        high = std::max(high, hand->getPositionY());
    }
    EXPECT_NEAR(high - low, 60, 0.5);  // 30 down and 30 up, as the tap-to-eat hint bobs
    h->advance(4);
    ASSERT_NE(h->find("drinkHint"), nullptr) << "it must wait for the sip";
    h->down(kOnGlass);
    EXPECT_EQ(h->find("drinkHint"), nullptr);
    h->advance(1);
    h->up();
    bites(1);
    EXPECT_EQ(h->find("drinkHint"), nullptr);
}

TEST_F(EatingTest, NoHintHandForAChildWhoHasSippedBeforeTheTenthBite) {
    startEating();
    h->down(kOnGlass);
    h->advance(0.3);  // too short to count as the drink
    h->up();
    bites(10);
    EXPECT_EQ(h->find("drinkHint"), nullptr);
}

}  // namespace
