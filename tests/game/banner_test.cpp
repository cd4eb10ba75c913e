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
    ASSERT_NE(node(h, "banner1"), nullptr);  // BannerNo 1 is the one on show
    EXPECT_EQ(node(h, "banner1")->getOpacity(), 0);
    h->hostCalls("HideBannerAd");
    h->advance(0.1);
    EXPECT_EQ(node(h, "banner1")->getOpacity(), 255);
    EXPECT_EQ(node(h, "bannerBadge")->getOpacity(), 255);
    EXPECT_EQ(GameState::live().banners.BannerSec, 1);
}

TEST(InHouseBanner, RotatesTwoThreeOneEverySixtyUpdatesAndCarriesAcrossScenes) {
    Harness h;  // offline: the in-house banner shows
    h.start();
    h.enter("onPancake_Level1");
    std::vector<int> shown;
    for (int i = 0; i < 3; ++i) {
        h->advance(6.0);
        shown.push_back(GameState::live().banners.BannerNo);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 1}));
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(node(h, "banner" + std::to_string(b)) != nullptr, b == 1) << b;
    h->advance(3.0);
    int sec = GameState::live().banners.BannerSec;
    EXPECT_GT(sec, 20);
    h.enter("onPancake_Level2");
    EXPECT_GT(GameState::live().banners.BannerSec, sec);  // the count goes on in the next scene
    h->advance(6.0 - 0.1 * GameState::live().banners.BannerSec + 0.05);
    EXPECT_EQ(GameState::live().banners.BannerNo, 2);
}

// Counted in updates (0.1 s each) from a rotation, with the scene settled (during a fade the
// banners of both scenes count).
TEST(InHouseBanner, RotatesOnItsSixtiethUpdateExactly) {
    Harness h;  // offline: the in-house banner shows
    h.start();
    h.enter("onPancake_Level1");
    for (int before = GameState::live().banners.BannerNo;
         GameState::live().banners.BannerNo == before;)
        h->frame();
    const double rotated = h->clock();
    ASSERT_EQ(GameState::live().banners.BannerSec, 0);
    struct Step {
        double after;  // seconds after that rotation
        int bannerNo;
    } steps[] = {{5.95, 2}, {6.05, 3}, {11.95, 3}, {12.05, 1}, {17.95, 1}, {18.05, 2}};
    for (const auto& s : steps) {
        h->advance(rotated + s.after - h->clock());
        EXPECT_EQ(GameState::live().banners.BannerNo, s.bannerNo)
            << s.after << " s after the rotation";
    }
    // After a rotation only the current banner is on show.
    for (int b = 1; b <= 3; ++b)
        EXPECT_EQ(node(h, "banner" + std::to_string(b)) != nullptr, b == 2) << b;
}

// The strip only answers while the in-house banner is on show.
TEST(InHouseBanner, ATapWhileItIsTransparentOpensNothing) {
    GameOptions o;
    o.feed = "http://127.0.0.1:9";  // online: the host's own banner is on show
    Harness h(o);
    h.start();
    h.enter("onPancake_Level1");
    h->advance(0.5);
    ASSERT_TRUE(h->tap("bannerHitArea"));
    h->advance(0.2);
    EXPECT_TRUE(h.urlsOpened().empty());
    EXPECT_EQ(h.soundCount("effect", "play", "button.mp3"), 0);

    h->hostCalls("HideBannerAd");  // the host has none: ours shows within an update
    h->advance(0.1);
    ASSERT_TRUE(h->tap("bannerHitArea"));
    EXPECT_EQ(h.urlsOpened().size(), 1u);
}

// The strip stands at the bottom edge on every screen, and a finger there reaches it.
TEST(InHouseBanner, StandsAtTheBottomOfPortraitAndLandscapeScreens) {
    struct Case {
        int width, height;
        float x, y;  // design point of the strip's centre
        float designWidth, designHeight;
    } cases[] = {
        {768, 1024, 384, 50, 768, 1024},
        {480, 800, 384, 50, 768, 1024},
        {1024, 768, 512, 50, 1024, 768},
        {2048, 1536, 512, 50, 1024, 768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameOptions o;
        o.width = c.width;
        o.height = c.height;
        Harness h(o);
        h.start();
        h.enter("onPancake_Level1");
        h->advance(0.2);
        const eng::Vec2 centre(c.x * c.width / c.designWidth, c.y * c.height / c.designHeight);
        const std::string shown = "banner" + std::to_string(GameState::live().banners.BannerNo);
        for (const std::string& part :
             {std::string("bannerBlock"), shown, std::string("bannerHitArea")}) {
            eng::Node* n = node(h, part);
            ASSERT_NE(n, nullptr) << part;
            eng::Vec2 at = n->getWorldBoundingBox().center();
            EXPECT_NEAR(at.x, centre.x, 0.5) << part;
            EXPECT_NEAR(at.y, centre.y, 0.5) << part;
        }
        h->tap(centre);
        ASSERT_EQ(h.urlsOpened().size(), 1u);
        EXPECT_EQ(h.urlsOpened()[0],
                  Settings::kBannerGameLinks[GameState::live().banners.BannerNo - 1]);
    }
}

TEST(InHouseBanner, ATapOnTheShownBannerOpensItsGame) {
    Harness h;
    h.start();
    h.enter("onDecoration");
    h->advance(0.2);
    ASSERT_TRUE(h->tap("bannerHitArea"));
    ASSERT_FALSE(h.urlsOpened().empty());
    EXPECT_EQ(h.urlsOpened().back(),
              Settings::kBannerGameLinks[GameState::live().banners.BannerNo - 1]);
    bool logged = false;
    for (auto& e : h->trace().eventsOf("log")) logged |= e.field("text") == "Open Link 1";
    EXPECT_TRUE(logged);
}

TEST(InHouseBanner, ShowsOnlyTheGameItsTapOpensFromTheStart) {
    // Before the first rotation too: one banner is seen, the one whose link a tap opens.
    for (int current : {1, 2, 3}) {
        Harness h;
        h.start();
        GameState::live().banners.BannerNo = current;
        h.enter("onDecoration");
        h->advance(0.2);
        ASSERT_LT(GameState::live().banners.BannerSec, MyAds::kUpdatesPerBanner)
            << "no rotation yet";
        for (int b = 1; b <= 3; ++b)
            EXPECT_EQ(node(h, "banner" + std::to_string(b)) != nullptr, b == current)
                << "banner " << b << " while " << current << " is current";
        ASSERT_TRUE(h->tap("bannerHitArea"));
        EXPECT_EQ(h.urlsOpened().back(), Settings::kBannerGameLinks[current - 1]);
    }
}

TEST(InHouseBanner, TheGetItBadgeIsDrawnOverTheInvisibleHitArea) {
    Harness h;
    h.start();
    h.enter("onDecoration");
    h->advance(0.2);
    eng::Node* badge = node(h, "bannerBadge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent()->getOpacity(), 0) << "the hit area stays unseen";
    EXPECT_FLOAT_EQ(badge->getDisplayedOpacity(), 1.0f);
}

}  // namespace
