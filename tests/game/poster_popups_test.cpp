// The title poster among the other pop-ups: pictures of any size and shape can be closed, the
// saved copy follows the screen's orientation, a late poster never lies over an open alert, and
// late answers of other feeds never wake the title under the poster or during its exit.
#include <gtest/gtest.h>

#include <filesystem>

#include "alerts/RingAlertExtra.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "support/OnlineGame.h"

namespace {

const std::vector<std::string> kLinks = {"https://store.example/poster-one", "b", "c", "d", "e"};

// Turn 1's poster, the same picture in both slots of the banner document.
void servePoster(FeedServer& server, int w, int h) {
    server.setDocument(FeedServer::kBanner, bannerDocument(kLinks));
    for (const char* path : {"/poster1.png", "/poster1L.png"})
        server.setPicture(path, FeedServer::png(w, h, 200, 60, 40));
}

// A game started on a screenW x screenH screen with a poster of pictureW x pictureH served, once
// the title's entrance is over; the poster, or null if none came.
RingAlert* startWithPoster(OnlineGame& g, int screenW, int screenH, int pictureW, int pictureH) {
    servePoster(g.server, pictureW, pictureH);
    GameOptions o;
    o.width = screenW;
    o.height = screenH;
    g.start(o);
    g.settle();
    g->advance(1);
    return OnlineGame::poster();
}

// Whole on the screen (half a pixel of rounding allowed).
bool insideScreen(const eng::Rect& box, int w, int h) {
    return box.minX() >= -0.5f && box.minY() >= -0.5f && box.maxX() <= w + 0.5f &&
           box.maxY() <= h + 0.5f;
}

TEST(PosterShapes, AnyPictureFitsTheScreenAndItsCloseButtonCanBeTapped) {
    struct Screen {
        int w, h;
    };
    struct Picture {
        int w, h;
    };
    const Screen screens[] = {{480, 800}, {768, 1024}, {1080, 1920}, {2048, 1536}};
    const Picture pictures[] = {{360, 480}, {720, 960}, {960, 720}, {1500, 400}, {40, 40}};
    for (const Screen& s : screens) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " screen, " +
                         std::to_string(p.w) + "x" + std::to_string(p.h) + " picture");
            OnlineGame g;
            RingAlert* poster = startWithPoster(g, s.w, s.h, p.w, p.h);
            ASSERT_NE(poster, nullptr);
            ASSERT_TRUE(poster->getPoster()->isVisible());
            EXPECT_TRUE(insideScreen(poster->getPoster()->getWorldBoundingBox(), s.w, s.h));
            eng::Rect close = poster->getCloseButton()->getWorldBoundingBox();
            EXPECT_TRUE(insideScreen(close, s.w, s.h));
            // Near the picture's top-right corner: in its upper right quarter.
            eng::Rect picture = poster->getPoster()->getWorldBoundingBox();
            EXPECT_GT(close.center().x, picture.center().x);
            EXPECT_GT(close.center().y, picture.center().y);

            ASSERT_TRUE(g->tap("posterCloseButton")) << g->lastTapProblem();
            g->advance(1.1);
            EXPECT_EQ(OnlineGame::poster(), nullptr);
            EXPECT_EQ(eng::Store::instance().getInt("getPosterTurnIndex"), 2);
            EXPECT_TRUE(OnlineGame::titleTakesTouches()) << "the title is not trapped";
        }
    }
}

// On the publisher's two shapes, on screens where it needs no moving to stay on them, the close
// button's centre is the picture's own place for it.
TEST(PosterShapes, OnThePublishersShapesTheCloseButtonSitsOnItsPlace) {
    const struct {
        int screenW, screenH, pictureW, pictureH;
        eng::Vec2 centre;  // in the picture's pixels
    } cases[] = {
        {1024, 768, 960, 720, {885, 655}},
        {2048, 1536, 960, 720, {885, 655}},
        {768, 1024, 720, 960, {655, 885}},
        {1536, 2048, 720, 960, {655, 885}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
        OnlineGame g;
        RingAlert* poster = startWithPoster(g, c.screenW, c.screenH, c.pictureW, c.pictureH);
        ASSERT_NE(poster, nullptr);
        ASSERT_TRUE(poster->getPoster()->isVisible());
        eng::Vec2 at = poster->getCloseButton()->getPosition();
        EXPECT_NEAR(at.x, c.centre.x, 2);
        EXPECT_NEAR(at.y, c.centre.y, 2);
    }
}

TEST(PosterShapes, TheSavedPosterIsShownAgainOnlyInTheOrientationItWasDrawnFor) {
    std::string phone =
        (std::filesystem::temp_directory_path() / ("pancake-turning-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(phone);
    struct Run {
        int w, h;
        const char* fetched;  // the picture downloaded on this start, or none
    } runs[] = {
        {768, 1024, "/poster1.png"},
        {768, 1024, nullptr},  // the same turn and link: the saved file
        {1024, 768, "/poster1L.png"},
        {1024, 768, nullptr},
    };
    OnlineGame g;
    servePoster(g.server, 720, 960);
    int asked = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
        GameOptions o;
        o.width = r.w;
        o.height = r.h;
        o.dataDir = phone;
        g.start(o);
        g.settle();
        g->advance(1);
        int now = g.server.requests("/poster1.png") + g.server.requests("/poster1L.png");
        EXPECT_EQ(now - asked, r.fetched ? 1 : 0);
        if (r.fetched) {
            EXPECT_GE(g.server.requests(r.fetched), 1);
        }
        asked = now;
        ASSERT_NE(OnlineGame::poster(), nullptr);
        eng::Rect close = OnlineGame::poster()->getCloseButton()->getWorldBoundingBox();
        EXPECT_TRUE(insideScreen(close, r.w, r.h));
        ASSERT_TRUE(g->tap("posterCloseButton")) << g->lastTapProblem();
        g->advance(1.1);
        eng::Store::instance().setInt("getPosterTurnIndex", 1);  // turn 1 again next start
    }
    g.harness.reset();
    std::error_code ec;
    std::filesystem::remove_all(phone, ec);
}

// An alert opened on the awake title while the banner document is on its way.
struct AlertBeforePoster {
    const char* name;
    const char* opener;  // a button of the title, or "back" for the back key
    const char* button;  // the alert's button tapped while the poster waits
    std::string opened;  // the address that tap opens, or empty
    bool alertCloses;
};

TEST(PosterOverAlert, APosterArrivingWhileAnAlertIsOpenWaitsUntilItCloses) {
    const AlertBeforePoster cases[] = {
        {"exit alert, no", "back", "closeButton", "", true},
        {"social links, facebook", "infoButton", "facebookButton", Settings::kSocialLinks[0],
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame g;
        servePoster(g.server, 720, 960);
        g.server.hold(FeedServer::kBanner);
        g.start();
        g->advance(14.6);  // awake, the buttons landed
        if (std::string(c.opener) == "back")
            g->key();
        else
            ASSERT_TRUE(g->tap(c.opener)) << g->lastTapProblem();
        g->advance(1.5);  // the alert's entrance
        g.server.release();
        g.settle();
        RingAlert* poster = OnlineGame::poster();
        ASSERT_NE(poster, nullptr);
        EXPECT_FALSE(poster->getPoster()->isVisible()) << "it waits under the open alert";
        EXPECT_NE(GameState::live().feed.isWebPosterLoaded, 1);

        ASSERT_TRUE(g->tap(c.button)) << g->lastTapProblem();
        g->advance(0.5);
        for (const auto& url : g.harness->urlsOpened()) EXPECT_NE(url, kLinks[0]);
        if (!c.opened.empty()) {
            EXPECT_EQ(g.lastUrl(), c.opened);
        }
        EXPECT_EQ(g.harness->hostCount("showMoreApps"), 0);
        if (!c.alertCloses) {
            EXPECT_FALSE(poster->getPoster()->isVisible());
            ASSERT_TRUE(g->tap("closeButton")) << g->lastTapProblem();
            g->advance(2);
        }
        // Once the alert has gone the poster comes up, and the title keeps its touches off.
        EXPECT_EQ(g->find("ringAlertExtra"), nullptr);
        EXPECT_TRUE(poster->getPoster()->isVisible());
        EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 1);
        EXPECT_FALSE(OnlineGame::titleTakesTouches());
        g->advance(1);
        ASSERT_TRUE(g->tap("posterCloseButton")) << g->lastTapProblem();
        g->advance(1.1);
        EXPECT_TRUE(OnlineGame::titleTakesTouches());
    }
}

// Two pop-ups shown at once: an exit alert put over the shown poster, or under it where the
// back key's z-order puts it. Whichever is drawn on top answers a tap alone.
TEST(PosterAndAlert, OnlyTheTopmostOfTwoShownPopUpsAnswersATap) {
    const struct {
        const char* name;
        int alertZ;
        bool alertOnTop;
    } cases[] = {{"exit alert over the poster", 103, true},
                 {"exit alert under the poster", 101, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame g;
        servePoster(g.server, 720, 960);
        g.start();
        g.settle();
        g->advance(14.6);
        RingAlert* poster = OnlineGame::poster();
        ASSERT_NE(poster, nullptr);
        ASSERT_TRUE(poster->getPoster()->isVisible());
        GameState::live().popUp.AlertIndexEx = 51;
        auto alert = RingAlertExtra::create();
        ASSERT_NE(alert, nullptr);
        OnlineGame::screen()->addChild(alert, c.alertZ);
        g->advance(1);  // its entrance
        eng::Vec2 alertNo, posterClose;
        ASSERT_TRUE(g->centreOf("closeButton", alertNo));
        ASSERT_TRUE(g->centreOf("posterCloseButton", posterClose));
        eng::Node* panel = alert->getChildByName("panel");
        ASSERT_NE(panel, nullptr);
        eng::Vec2 panelMiddle = panel->getWorldBoundingBox().center();
        ASSERT_TRUE(poster->getPoster()->getWorldBoundingBox().containsPoint(alertNo));

        if (c.alertOnTop) {
            g->tap(panelMiddle);  // on the alert, on no button of it
            g->tap(posterClose);  // the poster's own button, under the alert's dimming
            g->advance(1.2);
            EXPECT_EQ(g.harness->hostCount("showMoreApps"), 0) << "the poster took a tap";
            EXPECT_NE(OnlineGame::poster(), nullptr);
            EXPECT_EQ(alert->getParent(), OnlineGame::screen()) << "the alert took a stray tap";
            g->tap(alertNo);
            g->advance(0.5);
            EXPECT_EQ(alert->getParent(), nullptr) << "its no button closes it";
            EXPECT_EQ(g.harness->hostCount("showMoreApps"), 0);
        } else {
            g->tap(alertNo);  // on the poster's picture, above the alert's no button
            g->advance(0.5);
            EXPECT_EQ(alert->getParent(), OnlineGame::screen()) << "the covered alert answered";
            EXPECT_EQ(g.harness->hostCount("showMoreApps"), 1);
            ASSERT_TRUE(g->tap("posterCloseButton")) << g->lastTapProblem();
            g->advance(1.1);
            EXPECT_EQ(OnlineGame::poster(), nullptr);
            continue;
        }
        // Alone on screen again, the poster answers.
        g->tap(panelMiddle);
        g->advance(0.2);
        EXPECT_EQ(g.harness->hostCount("showMoreApps"), 1);
        EXPECT_EQ(g.lastUrl(), kLinks[0]);
    }
}

TEST(PosterOverAlert, AMoreGamesFailureAfterThePosterIsShownLeavesTheTitleAsleep) {
    OnlineGame g;
    servePoster(g.server, 720, 960);
    g.server.fail(FeedServer::kMoreGames);
    g.server.hold(FeedServer::kMoreGames);
    g.start();
    ASSERT_TRUE(g.runUntilAsked(FeedServer::kMoreGames));
    // The poster's document and picture come in while the list's document is held.
    for (int i = 0; i < 1000 && GameState::live().feed.isWebPosterLoaded != 1; ++i) {
        g->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    g->advance(14.6);
    ASSERT_EQ(GameState::live().feed.isWebPosterLoaded, 1);
    ASSERT_FALSE(OnlineGame::titleTakesTouches());
    g.server.release();
    g.settle();
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 1) << "the poster is still on screen";
    EXPECT_FALSE(OnlineGame::titleTakesTouches());
    g->tap(g->designPoint(390, 130));  // where the play button lies, under the poster
    g->advance(1.5);
    EXPECT_EQ(g->sceneName(), "Splash");
}

TEST(PlayTapped, AnswersArrivingBeforeTheSceneChangeLeaveTheTitleAsleep) {
    struct Case {
        const char* name;
        const char* held;
        bool fails;
    } cases[] = {
        {"a preloader icon", "/i1.png", false},
        {"a failed more-games document", FeedServer::kMoreGames, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame g;
        serveMoreGames(g.server, 16);
        g.server.fail(FeedServer::kBanner);  // no poster: the play button lies open
        if (c.fails) g.server.fail(c.held);
        g.server.hold(c.held);
        g.start();
        ASSERT_TRUE(g.runUntilAsked(c.held));
        g->advance(14.6);
        ASSERT_TRUE(OnlineGame::titleTakesTouches());
        ASSERT_TRUE(g->tap("playButton")) << g->lastTapProblem();
        double tapped = g->clock();
        g.server.release();
        ASSERT_TRUE(g->waitNetwork(5));
        g->advance(0.2);
        EXPECT_FALSE(OnlineGame::titleTakesTouches());
        g->tap(g->designPoint(390, 130));  // a second tap on play
        EXPECT_EQ(g.harness->soundCount("effect", "play", "button.mp3"), 1);
        while (g->sceneName() == "Splash" && g->clock() < tapped + 3) g->frame();
        EXPECT_NEAR(g->clock() - tapped, 1.0, 0.05) << "the scene changes 1 s after the first tap";
    }
}

}  // namespace

namespace {

TEST(PosterShapes, APosterWithoutItsCloseButtonIsNeverShown) {
    // The game's pictures, less the close button's.
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("pancake-noclose-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(PANCAKE_RESOURCES))
        if (entry.path().filename() != "web_close.png")
            fs::create_symlink(entry.path(), dir / entry.path().filename());
    {
        OnlineGame g;
        servePoster(g.server, 720, 960);
        GameOptions o;
        o.resourceDir = dir.string();
        g.start(o);
        g.settle();
        EXPECT_EQ(OnlineGame::poster(), nullptr);
        EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);
        EXPECT_NE(GameState::live().feed.isWebPosterLoaded, 1);
        g->advance(14.6);
        EXPECT_TRUE(OnlineGame::titleTakesTouches()) << "the title is not trapped";
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
