/*
 * Checks the poster alert in its two forms: the one on the title, fed by a local FeedServer, and
 * the one on the photo screen, read from a saved file. For the title, tests set up the server's
 * answers before start() and hold chosen ones back, so that a poster's arrival falls at a known
 * moment. CachedPoster does the same job for the photo screen by filling the Store and the data
 * directory before the game starts. Progress is followed through GameState: AlertIndex tells which
 * alert is open, RingIndex carries the close signal, and isWebPosterLoaded shows how far the
 * title's poster has come.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Image.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "support/OnlineGame.h"

namespace {

// One link per turn, turn 1 first, so the link of turn n is kLinks[n - 1].
const std::vector<std::string> kLinks = {
    "https://store.example/one", "https://store.example/two", "https://store.example/three",
    "https://store.example/four", "https://store.example/five"};

// Must run before the game starts asking. Each turn gets a small valid PNG, so whichever turn is
// current has a picture.
void servePosters(FeedServer& server) {
    server.setDocument(FeedServer::kBanner, bannerDocument(kLinks));
    for (int turn = 1; turn <= 5; ++turn)
        server.setPicture("/poster" + std::to_string(turn) + ".png",
                          FeedServer::png(72, 96, 200, 50, 50));
}

// Dereferences the poster without a check, so it may be called only while one is open.
float posterY() {
    return OnlineGame::poster()->getPoster()->getPositionY();
}

TEST(PosterAlert, RisesOvershootsAndSettlesThenLeavesDownwardsInOneSecond) {
    OnlineGame g;
    servePosters(g.server);
    // Holding the picture back fixes the moment the entrance starts; otherwise it would begin on
    // some unknown frame during start-up.
    g.server.hold("/poster1.png");
    g.start();
    ASSERT_TRUE(g.runUntilAsked("/poster1.png"));
    g.server.release();
    ASSERT_TRUE(g->waitNetwork(5));  // the poster is shown as its picture arrives
    RingAlert* poster = OnlineGame::poster();
    ASSERT_NE(poster, nullptr);
    // Still far below the screen: nothing has moved before the first frame after arrival.
    EXPECT_FLOAT_EQ(posterY(), -1500);
    eng::Sprite* backdrop = poster->getBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getOpacity(), 0);
    EXPECT_EQ(backdrop->getLocalZOrder(), -1);
    // Rise past the centre, dip below it, settle: 0.4 s, 0.2 s, 0.2 s.
    const struct {
        double after;
        float y;
    } entrance[] = {{0.4, 552}, {0.2, 472}, {0.2, 512}};
    // The overshoot is 40 to each side of the centre at 512, giving 552 and then 472.
    for (const auto& step : entrance) {
        g->advance(step.after);
        EXPECT_NEAR(posterY(), step.y, 0.01);
    }
    EXPECT_FLOAT_EQ(poster->getPoster()->getPositionX(), 384);
    // Brings the total to 0.4 + 0.2 + 0.2 + 0.2 = 1 s, the length of the backdrop's fade.
    g->advance(0.2);
    EXPECT_EQ(backdrop->getOpacity(), 145);  // faded in over 1 s

    ASSERT_TRUE(g->tap("posterCloseButton"));  // two frames: the exit has run one of them
    const struct {
        double after;
        float y;
    } exit[] = {{0.3 - 1.0 / 60, 552}, {0.3, 472}};
    for (const auto& step : exit) {
        g->advance(step.after);
        EXPECT_NEAR(posterY(), step.y, 0.01);
    }
    // The button is off while the poster leaves, so a second tap cannot start the exit again.
    EXPECT_FALSE(poster->getCloseButton()->isEnabled());
    // The exit's last leg is 0.4 s, after 0.3 and 0.3. Stopping one frame short shows that the
    // poster stays in the tree until the full second is over.
    g->advance(0.4 - 1.0 / 60);
    ASSERT_NE(OnlineGame::poster(), nullptr);  // one frame before the end of the 1 s
    EXPECT_LT(posterY(), 0);
    g->advance(1.0 / 60);
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);
}

TEST(PosterAlert, TheAwakeTitleWaitsBeneathItAndATouchOpensTheTurnsLink) {
    OnlineGame g;
    servePosters(g.server);
    // With the banner document held back, the poster exists only as a hidden placeholder and the
    // title can wake over it.
    g.server.hold(FeedServer::kBanner);
    g.start();
    g->advance(14.2);  // the title is awake before the banner document comes
    ASSERT_TRUE(OnlineGame::titleTakesTouches());
    RingAlert* poster = OnlineGame::poster();
    ASSERT_NE(poster, nullptr);
    GameState::live().popUp.AlertIndexEx = 4;  // as if a multipurpose alert were open above
    g->tap(g->designPoint(384, 512));          // the hidden placeholder takes no touch
    EXPECT_EQ(g.lastUrl(), "(none)");

    g.server.release();
    g.settle();
    // The value is 1 while the poster is showing, and the title takes no touches during that time.
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 1);
    EXPECT_FALSE(OnlineGame::titleTakesTouches());
    // Outlasts the 0.8 s entrance, so the picture is at rest at the centre when it is tapped.
    g->advance(1);
    g->tap(g->designPoint(370, 490));  // on the small picture, beside its close button
    EXPECT_EQ(g.lastUrl(), kLinks[0]);
    EXPECT_EQ(GameState::live().popUp.AlertIndexEx, 4);  // the poster's touches leave it alone
    // Only the tap that opened the link clicked; the one on the hidden placeholder made no sound.
    EXPECT_EQ(g.harness->soundCount("effect", "play", "button.mp3"), 1);
    EXPECT_NE(OnlineGame::poster(), nullptr);

    // The close button takes its own touch: no link is opened.
    size_t opened = g.harness->urlsOpened().size();
    ASSERT_TRUE(g->tap("posterCloseButton"));
    // A little more than the 1 s exit.
    g->advance(1.1);
    EXPECT_EQ(g.harness->urlsOpened().size(), opened);
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded,
              3);  // 2 on closing, back to 3 on the title's next check
    EXPECT_TRUE(OnlineGame::titleTakesTouches());
}

TEST(PosterAlert, TappingPlayWhileItIsStillComingRemovesIt) {
    OnlineGame g;
    servePosters(g.server);
    g.server.hold("/poster1.png");
    g.start();
    ASSERT_TRUE(g.runUntilAsked("/poster1.png"));
    g->advance(14.2);  // the title is awake; the poster's picture is still on its way
    ASSERT_TRUE(OnlineGame::titleTakesTouches());
    ASSERT_NE(OnlineGame::poster(), nullptr);
    ASSERT_TRUE(g->tap("playButton"));
    // The poster goes with the tap itself, before the scene has changed; the next scene is only
    // checked 1.5 s later.
    EXPECT_EQ(OnlineGame::poster(), nullptr);

    // The late answer finds its alert already gone and must not bring one back.
    g.server.release();  // the picture comes after all: nothing shows it
    g.settle();
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    g->advance(1.5);
    EXPECT_EQ(g->sceneName(), "Pancake_Level1");
}

TEST(PosterAlert, FailedOrEmptyDocumentsCloseItBadPicturesShowNothing) {
    struct Case {
        const char* name;
        std::string document;
        int status;
        // Empty or "missing" sets no picture on the server. "huge" is a valid PNG 2100 wide, and
        // "404" and "500" send a good PNG under that status, so only the status can be the reason
        // to refuse it.
        std::string picture;
        // A bad document removes the alert. A bad picture leaves it open but invisible, so
        // AlertIndex stays at 201.
        bool closes;
    } cases[] = {
        {"failed document", "", 503, "", true},
        {"empty document", "{}", 200, "", true},
        {"not JSON", "<html>maintenance</html>", 200, "", true},
        {"banner of the turn not an array", R"({"banner1":{"ituneslink":"x"}})", 200, "", true},
        {"no banner of the turn", R"({"banner2":[{"ituneslink":"x"}]})", 200, "", true},
        {"picture not found", bannerDocument(kLinks), 200, "missing", false},
        {"picture not a picture", bannerDocument(kLinks), 200, "garbage", false},
        {"picture over the size cap", bannerDocument(kLinks), 200, "huge", false},
        // An error page is no picture, even one that decodes.
        {"picture with status 404", bannerDocument(kLinks), 200, "404", false},
        {"picture with status 500", bannerDocument(kLinks), 200, "500", false},
    };
    for (const auto& c : cases) {
        OnlineGame g;
        g.server.setDocument(FeedServer::kBanner, c.document, c.status);
        if (c.picture == "garbage")
            g.server.setPicture("/poster1.png", "\x89PNG not really");
        else if (c.picture == "huge")
            g.server.setPicture("/poster1.png", FeedServer::png(2100, 8, 1, 2, 3));
        else if (c.picture == "404" || c.picture == "500")
            g.server.setPicture("/poster1.png", FeedServer::png(72, 96, 200, 50, 50),
                                std::stoi(c.picture));
        // A valid empty list answers the other feed request, leaving the banner side as the only
        // thing that goes wrong.
        g.server.setDocument(FeedServer::kMoreGames, R"({"moregame":[]})");
        g.start();
        g.settle();
        EXPECT_EQ(OnlineGame::poster() == nullptr, c.closes) << c.name;
        EXPECT_EQ(GameState::live().popUp.AlertIndex, c.closes ? 0 : 201) << c.name;
        EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 3) << c.name;
        // A refused picture must not reach the file the photo screen would later show as its
        // cached poster.
        EXPECT_FALSE(std::filesystem::exists(g->dataDir() + "/webPoster1.png")) << c.name;
        if (!c.closes) {
            EXPECT_FALSE(OnlineGame::poster()->getPoster()->isVisible()) << c.name;
            // Asked for once: a failed picture is not fetched again.
            EXPECT_EQ(g.server.requests("/poster1.png"), 1) << c.name;
        }
    }
}

TEST(PosterAlert, OfflineTheTitleBuildsNoPosterAndAsksNothing) {
    // A plain Harness has no feed server behind it. The OnlineGame lookups used here are static,
    // so they work without an OnlineGame.
    Harness h;
    h.start(15);
    EXPECT_TRUE(h->trace().eventsOf("http").empty());
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    EXPECT_EQ(OnlineGame::moreGames(), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);
}

// The photo screen's poster of the turn closed last, from its file.
struct CachedPoster {
    Harness h;
    // Call once per object. The Store keys and the file have to be in place before h.start(), and
    // the file name must carry the same turn as lastPosterWas.
    void prepare(int lastTurn, bool cached, bool writeFile) {
        auto& store = eng::Store::instance();
        store.setBool("isFirstTime", true);  // not the first run
        store.setInt("lastPosterWas", lastTurn);
        store.setBool("isWebPosterLoadedInCache" + std::to_string(lastTurn), cached);
        // The turn after lastTurn, with 5 wrapping to 1: 3 gives 4, 5 gives 1, and 0 gives 1.
        store.setInt("getPosterTurnIndex", lastTurn % 5 + 1);
        if (writeFile) {
            // Every byte 255 makes an opaque white picture. Its width of 60 is how a test
            // recognises that the file was the one loaded.
            std::vector<unsigned char> rgba(60 * 80 * 4, 255);
            eng::Image::savePNG(h->dataDir() + "/webPoster" + std::to_string(lastTurn) + ".png", 60,
                                80, rgba.data());
        }
        h.start();
        h.enter("onLastScreen");
        h->advance(0.8);  // its interstitial step
    }
};

TEST(CachedPosterAlert, ShowsTheSavedPosterAndShrinksAwayWithoutTouchingTheTurn) {
    CachedPoster c;
    c.prepare(3, true, true);
    RingAlert* poster = OnlineGame::poster();
    ASSERT_NE(poster, nullptr);
    // 202 is the kind shown from the cache; the title's fed poster is 201.
    EXPECT_EQ(poster->kind(), 202);
    EXPECT_EQ(poster->turn(), 3);
    EXPECT_EQ(poster->getPoster()->getContentSize().width, 60);
    EXPECT_EQ(c.h.hostCount("loadChartboost"), 0);
    c.h->advance(1);
    c.h->tap(c.h->designPoint(384, 512));
    EXPECT_TRUE(c.h.urlsOpened().empty());  // only its close button answers

    ASSERT_TRUE(c.h->tap("posterCloseButton"));
    // Bounds the shrinking: still there after 0.55 s, gone by 0.6 s.
    c.h->advance(0.55);
    ASSERT_NE(OnlineGame::poster(), nullptr);
    c.h->advance(0.05);
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 3);
    // Still the 4 that prepare() stored (3 % 5 + 1): closing the cached poster does not move the
    // turn on.
    EXPECT_EQ(eng::Store::instance().getInt("getPosterTurnIndex"), 4);
    EXPECT_EQ(eng::Store::instance().getInt("lastPosterWas"), 3);
    EXPECT_TRUE(c.h->trace().eventsOf("http").empty());
}

TEST(CachedPosterAlert, WithNothingToShowItLeavesAtOnce) {
    struct Case {
        const char* name;
        int lastTurn;
        // The flag and the file are set apart: the flag alone decides whether the photo screen
        // opens the poster, and the file whether the poster then has anything to show.
        bool cached, file;
        bool interstitial;  // the photo screen asks the host instead of opening the poster
    } cases[] = {
        {"fresh install", 0, false, false, true},
        {"turn never closed", 2, false, true, true},
        {"its file is gone", 2, true, false, false},
    };
    for (const auto& c : cases) {
        CachedPoster p;
        p.prepare(c.lastTurn, c.cached, c.file);
        EXPECT_EQ(p.h.hostCount("loadChartboost"), c.interstitial ? 1 : 0) << c.name;
        // Takes the screen from 0.8 s past its half-second check at 1.0 s, which answers the close
        // signal and clears RingIndex.
        p.h->advance(0.5);
        EXPECT_EQ(OnlineGame::poster(), nullptr) << c.name;
        EXPECT_EQ(GameState::live().popUp.AlertIndex, 0) << c.name;
        EXPECT_EQ(GameState::live().popUp.RingIndex, 0)
            << c.name;  // handed back and seen by the photo screen
    }
    // Asked for directly with no turn closed, it also hands the touches back and goes.
    Harness h;
    h.start();
    // create() takes no argument, so the kind wanted is put in AlertIndex beforehand.
    GameState::live().popUp.AlertIndex = 202;
    auto layer = RingAlert::create();
    ASSERT_NE(layer, nullptr);
    // The touches are handed back during create() itself, before the layer has a parent.
    EXPECT_EQ(GameState::live().popUp.RingIndex, 20);
    EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);
    OnlineGame::screen()->addChild(layer, 102, 102);
    // One frame in the tree is enough for the empty alert to remove itself.
    h->advance(1.0 / 60);
    EXPECT_EQ(layer->getParent(), nullptr);
}

}  // namespace
