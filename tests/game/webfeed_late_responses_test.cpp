/*
 * Holds a chosen feed answer at the server until the player has moved on, then lets it go and
 * checks that it has no effect. The order matters: hold before the start, run until the request
 * has arrived, leave or tap play, release, then let the answer in. One test removes the title with
 * its layers, the other taps play while they still exist and then returns to a new title.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameState.h"
#include "support/OnlineGame.h"

namespace {

// The feed's shared state that a late answer must leave as it was.
struct FeedState {
    // The initialisers read the live state, so constructing a FeedState takes a snapshot. Textures
    // are reduced to present or absent: replacing one with another would go unnoticed.
    int alertIndex = GameState::live().popUp.AlertIndex;
    int alertIndexMoreGame = GameState::live().popUp.AlertIndex_MoreGame;
    int posterLoaded = GameState::live().feed.isWebPosterLoaded;
    int allIcons = GameState::live().feed.isLoadedAllImageFromServer;
    std::string posterUrl = GameState::live().feed.webPosterURL;
    std::string firstName = GameState::live().feed.webStrName[0];
    bool firstIcon = GameState::live().feed.webTexture[0] != nullptr;
    bool secondIcon = GameState::live().feed.webTexture[1] != nullptr;
    bool operator==(const FeedState&) const = default;
};

void serveWholeFeed(FeedServer& server) {
    serveMoreGames(server, 16);
    server.setDocument(FeedServer::kBanner,
                       bannerDocument({"https://store.example/poster1", "b", "c", "d", "e"}));
    server.setPicture("/poster1.png", FeedServer::png(40, 40, 1, 2, 3));
}

TEST(WebFeedLateResponses, AnAnswerForALayerThatIsGoneChangesNothing) {
    struct Case {
        const char* held;
        const char* unwritten;  // a file the answer would have written
        const char* unasked;    // a request the answer would have led to
    } cases[] = {
        {FeedServer::kBanner, "bannerFile.json", "/poster1.png"},
        {"/poster1.png", "webPoster1.png", nullptr},
        {FeedServer::kMoreGames, "moregame.json", "/i0.png"},
        {"/i1.png", nullptr, "/i2.png"},
    };
    for (const auto& c : cases) {
        OnlineGame g;
        serveWholeFeed(g.server);
        g.server.hold(c.held);
        g.start();
        ASSERT_TRUE(g.runUntilAsked(c.held)) << c.held;
        g.harness->enter("onPancake_Level1");  // the title screen and its layers are gone
        // Taken after the screen change, so what leaving the title itself altered is not blamed on
        // the answer.
        FeedState before;
        g.server.release();
        g.settle(0.5);
        EXPECT_TRUE(FeedState() == before) << c.held;
        if (c.unwritten) {
            EXPECT_FALSE(std::filesystem::exists(g->dataDir() + "/" + c.unwritten)) << c.held;
        }
        if (c.unasked) {
            EXPECT_EQ(g.server.arrivals(c.unasked), 0) << c.held;
        }
    }
}

TEST(WebFeedLateResponses, PlayTappedMidChainEndsItAndTheNextTitleStartsOver) {
    OnlineGame g;
    serveWholeFeed(g.server);
    // Without a banner no poster comes up to cover the play button.
    g.server.fail(FeedServer::kBanner);
    g.server.hold("/i5.png");
    g.start();
    ASSERT_TRUE(g.runUntilAsked("/i5.png"));  // icons 0..4 are in
    g->advance(14.2);                         // the title is awake
    ASSERT_EQ(g.server.arrivals("/i5.png"), 1);
    ASSERT_TRUE(g->tap("playButton"));
    EXPECT_FALSE(GameState::live().nav.isSplash);
    g.server.release();
    ASSERT_TRUE(g->waitNetwork(5));  // still on the title: its preloader hears the answer
    EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, 0);
    // The same value a closing pop-up leaves for the title's poll.
    EXPECT_EQ(GameState::live().popUp.RingIndex, 20);
    EXPECT_EQ(g.server.arrivals("/i6.png"), 0);
    EXPECT_EQ(GameState::live().feed.webTexture[5], nullptr);
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 0);

    g->advance(2);
    ASSERT_EQ(g->sceneName(), "Pancake_Level1");
    g.harness->enter("onSplash");
    g.settle();
    EXPECT_EQ(g.server.requests("/i0.png"), 2);  // from the first entry again
    // The first chain stopped at icon 5, so this one request belongs to the second title.
    EXPECT_EQ(g.server.requests("/i15.png"), 1);
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 1);
    // Covers both chains: at no time were two icon requests open together.
    EXPECT_EQ(g.server.maxOverlap("/i"), 1);
}

}  // namespace
