#include <gtest/gtest.h>

#include "alerts/RingAlertExtra.h"
#include "engine/Director.h"
#include "engine/HostCallService.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "scenes/common/GameScene.h"
#include "support/Harness.h"

namespace {

eng::Node* currentLayer() {
    return screenLayer();
}

// Opens a multipurpose alert of `kind` over the scene the way the scenes do.
RingAlertExtra* openAlert(int kind, int z = 101) {
    GameState::live().popUp.AlertIndexEx = kind;
    auto alert = RingAlertExtra::create();
    RingAlertExtra* raw = alert.get();
    currentLayer()->addChild(alert, z);
    return raw;
}

TEST(SocialAlert, ButtonsWaitForTheEntranceThenBounceAndOpenTheirLinks) {
    Harness h;
    h.start();
    openAlert(4, 105);
    EXPECT_EQ(h.soundCount("effect", "play", "popup_open.mp3"), 1);
    h->advance(1.0);  // still entering (1.3 s)
    h->tap("twitterButton");
    h->advance(0.6);
    EXPECT_TRUE(h.urlsOpened().empty());
    h->advance(0.2);
    h->tap("twitterButton");
    h->advance(0.45);
    EXPECT_TRUE(h.urlsOpened().empty());  // bounce 0.4 s + 0.1 s
    h->advance(0.1);
    ASSERT_EQ(h.urlsOpened().size(), 1u);
    EXPECT_EQ(h.urlsOpened()[0], Settings::kSocialLinks[1]);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);  // stays open
}

TEST(SocialAlert, CloseTakesOnePointNineSecondsAndHandsTouchesBack) {
    Harness h;
    h.start();
    openAlert(4, 105);
    h->advance(1.4);
    h->tap("closeButton");
    h->advance(1.7);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_EQ(h->find("panel"), nullptr);  // hidden while it fades
    h->advance(0.3);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    // The title's poll has seen RingIndex 20 and reset it.
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);
}

TEST(SocialAlert, CloseIsRefusedWhileItEnters) {
    Harness h;
    h.start();
    openAlert(4, 105);
    h->advance(1.0);  // the panel is nearly full size, still entering until 1.3 s
    ASSERT_TRUE(h->tap("closeButton"));
    h->advance(2.5);  // longer than the whole exit would take
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    EXPECT_NE(h->find("panel"), nullptr);
    EXPECT_NE(GameState::live().popUp.RingIndex, 20);
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 0);

    // The refused touch left it listening: once in, the close button works.
    ASSERT_TRUE(h->tap("closeButton"));
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 1);
    h->advance(2.0);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
}

TEST(ExitAlert, TitleVariantLeavesThroughTheHostsInterstitialWhenOneIsReady) {
    Harness h;
    h.start();
    openAlert(51);
    auto* panel = dynamic_cast<eng::Sprite*>(h->find("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getFileName(), "Alert_Exit2.png");
    EXPECT_EQ(h->find("thirdButton"), nullptr);
    HostFlags::process().isAvail = true;
    h->tap("secondButton");
    EXPECT_FALSE(HostFlags::process().isAvail);
    auto calls = h->host().calls();
    bool sentCloseApp = false;
    for (auto& c : calls)
        sentCloseApp |= c.method == "setValueForCheckScreen" && c.args.at(0) == "closeApp";
    EXPECT_TRUE(sentCloseApp);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    h->advance(2.1);  // the stand-in interstitial ends, then the application
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

// A host that knows none of the game's methods: it never shows the interstitial nor ends the game.
class SilentHost : public eng::HostCallService {
  public:
    bool callStatic(const std::string&, const std::string&, const std::string&,
                    const std::vector<eng::HostValue>&, eng::HostValue*) override {
        return false;
    }
};

TEST(ExitAlert, TitleVariantGivesTheQuestionBackWhenTheHostDoesNotCloseTheGame) {
    Harness h;
    h.start();
    openAlert(51);
    eng::Platform::instance().setHostCallService(std::make_shared<SilentHost>());
    HostFlags::process().isAvail = true;
    ASSERT_TRUE(h->tap("secondButton"));
    h->advance(1);
    ASSERT_TRUE(h->tap("closeButton"));  // still waiting for the host: no answer yet
    h->advance(0.5);
    ASSERT_NE(h->find("ringAlertExtra"), nullptr);
    h->advance(4);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 51);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    ASSERT_TRUE(h->tap("secondButton"));  // no ad is ready this time: the game ends
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

TEST(ExitAlert, TitleVariantEndsAtOnceWithoutAnAd) {
    Harness h;
    h.start();
    openAlert(51);
    HostFlags::process().isAvail = false;
    h->tap("secondButton");
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

TEST(ExitAlert, InGameVariantHasThreeButtonsAndItsLeaveButtonVanishesAtOnce) {
    Harness h;
    h.start();
    h.enter("onPancake_Level1");
    h->key();
    auto* panel = dynamic_cast<eng::Sprite*>(h->find("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getFileName(), "Alert_Exit.png");
    ASSERT_NE(h->find("thirdButton"), nullptr);
    h->tap("thirdButton");
    EXPECT_EQ(h.urlsOpened().back(), Settings::kStoreDetailsPage);
    eng::Vec2 leave;
    ASSERT_TRUE(h->centreOf("secondButton", leave));
    h->down(leave);  // one frame: the title screen replaces the level at its end
    EXPECT_EQ(h->sceneName(), "Splash");
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 0);
}

TEST(ExitAlert, CloseButtonWaitsAQuarterSecondThenGivesTouchesBack) {
    Harness h;
    h.start();
    h.enter("onPancake_Level2");
    h->key();
    h->tap("closeButton");
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 0);
    h->advance(0.2);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    h->advance(0.1);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    h->advance(0.05);
    EXPECT_EQ(GameState::live().popUp.RingIndex, 0);
    h->key();  // the menu is on again
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
}

TEST(VideoOffer, VideoButtonAsksForTheRewardedVideoAndCloses) {
    Harness h;
    h.start();
    h.enter("onDecoration");
    GameState::live().host.requestVideoItemIndex = 12;
    openAlert(52);
    h->tap("videoButton");
    EXPECT_EQ(h.hostCount("loadAdcolony_Reward"), 1);
    EXPECT_EQ(h.soundCount("effect", "stop-all"), 1);
    h->advance(0.2);
    EXPECT_NE(h->find("ringAlertExtra"), nullptr);
    h->advance(1.0);
    EXPECT_EQ(h->find("ringAlertExtra"), nullptr);
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo12"));
}

TEST(LoadingTransition, ChangesSceneOnItsFirstTickAndResetsTheAdRequest) {
    struct Case {
        int tag;
        const char* from;
        const char* to;
    } cases[] = {{12, "onPancake_Level1", "Pancake_Level2"},
                 {13, "onPancake_Level2", "Decoration"}};
    for (const auto& c : cases) {
        Harness h;
        h.start();
        h.enter(c.from);
        HostFlags::process().isAvail = true;
        h->host().clearCalls();
        // What the level's last step does; the alert's 0.01 s clock first fires in that frame.
        auto* level = dynamic_cast<GameScene*>(currentLayer());
        ASSERT_NE(level, nullptr);
        level->Next_Wait(1);
        h->frame();
        EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 199);
        EXPECT_EQ(GameState::live().popUp.loadingScreenTag, c.tag);
        EXPECT_EQ(h.hostCount("isAvailAd"), 1);
        EXPECT_GE(h.hostCount("hideAd"), 1);
        EXPECT_EQ(GameState::live().popUp.adTypeIndex, 0);
        EXPECT_FALSE(HostFlags::process().isAvail);
        // The next scene is already built and fading in.
        EXPECT_TRUE(eng::Director::getInstance()->isInTransition());
        h->advance(0.6);
        EXPECT_EQ(h->sceneName(), c.to);
    }
}

}  // namespace
