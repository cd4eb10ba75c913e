#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "promo/MyAds.h"
#include "support/Harness.h"

namespace {

eng::Node* node(Harness& h, const std::string& name) {
    // Banner parts are found even while transparent (opacity 0 is still "visible").
    return h->find(name);
}

TEST(InHouseBanner, OffWhenTheSceneWantsNoBanners) {
    Harness h;
    h.start();  // the title sets AdManage
    h->host().clearCalls();
    h->advance(1.0);
    EXPECT_EQ(h.hostCount("hideAd"), 10);
    EXPECT_EQ(h.hostCount("showAd"), 0);
    EXPECT_EQ(node(h, "bannerBlock"), nullptr);  // hidden
    EXPECT_EQ(node(h, "banner1")->getOpacity(), 0);
}

TEST(InHouseBanner, NetworkBannerOnlineThenInHouseWhenTheHostHasNone) {
    GameOptions o;
    o.feed = "http://127.0.0.1:9";
    Harness h(o);
    h.start();
    h.enter("onPancake_Level1");
    h->host().clearCalls();
    h->advance(0.5);
    EXPECT_GE(h.hostCount("showAd"), 4);
    EXPECT_NE(node(h, "bannerBlock"), nullptr);
    EXPECT_EQ(node(h, "banner3")->getOpacity(), 0);
    h->hostCalls("HideBannerAd");
    h->advance(0.1);
    EXPECT_EQ(node(h, "banner3")->getOpacity(), 255);
    EXPECT_EQ(node(h, "bannerBadge")->getOpacity(), 255);
    EXPECT_EQ(BannerSec, 1);
}

TEST(InHouseBanner, RotatesTwoThreeOneEverySixtyUpdatesAndCarriesAcrossScenes) {
    Harness h;  // offline: the in-house banner shows
    h.start();
    h.enter("onPancake_Level1");
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        h->advance(6.0);
        shown.push_back(BannerNo);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(node(h, "banner" + std::to_string(b)) != nullptr, b == 1) << b;
    h->advance(3.0);
    int sec = BannerSec;
    EXPECT_GT(sec, 20);
    h.enter("onPancake_Level2");
    EXPECT_GT(BannerSec, sec);  // the count goes on in the next scene
    h->advance(6.0 - 0.1 * BannerSec + 0.05);
    EXPECT_EQ(BannerNo, 2);
}

TEST(InHouseBanner, ATapOnTheShownBannerOpensItsGame) {
    Harness h;
    h.start();
    h.enter("onDecoration");
    h->advance(0.2);
    ASSERT_TRUE(h->tap("bannerHitArea"));
    ASSERT_FALSE(h.urlsOpened().empty());
    EXPECT_EQ(h.urlsOpened().back(), Settings::kBannerGameLinks[BannerNo - 1]);
    bool logged = false;
    for (auto& e : h->trace().eventsOf("log")) logged |= e.field("text") == "Open Link 1";
    EXPECT_TRUE(logged);
}

}  // namespace
