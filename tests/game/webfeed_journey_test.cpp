#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Image.h"
#include "engine/PictureWriter.h"
#include "engine/Store.h"
#include "engine/ui/Button.h"
#include "game/GameState.h"
#include "support/OnlineGame.h"

namespace {

std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string withBase(std::string text, const std::string& base) {
    for (size_t at; (at = text.find("{BASE}")) != std::string::npos;) text.replace(at, 6, base);
    return text;
}

std::string tagOf(OnlineGame& g, const std::string& path) {
    for (const auto& e : g->trace().eventsOf("http"))
        if (e.field("url") == g.server.base() + path) return e.field("tag");
    return "(not requested)";
}

std::string lastUrl(OnlineGame& g) {
    auto urls = g.harness->urlsOpened();
    return urls.empty() ? "(none)" : urls.back();
}

std::string iconPath(int n) {
    char name[64];
    std::snprintf(name, sizeof name, "/pictures/icons/game%02d.png", n);
    return name;
}

TEST(WebFeedJourney, TitlePosterAndPreloadedListFromTheSampleFeed) {
    OnlineGame g;
    g.server.serveFolder(FeedServer::sampleFolder());
    // Slow icons: requests sent together would be answered at the same time.
    for (int n = 1; n <= 16; ++n) g.server.delay(iconPath(n), std::chrono::milliseconds(15));
    g.start();
    ASSERT_TRUE(g->waitNetwork(20));
    g->advance(0.1);

    // The two documents of these layers, tagged, written byte for byte.
    EXPECT_EQ(tagOf(g, FeedServer::kMoreGames), "GET test1");
    EXPECT_EQ(tagOf(g, FeedServer::kBanner), "GET test1");
    std::string sample = FeedServer::sampleFolder();
    EXPECT_EQ(fileText(g->dataDir() + "/moregame.json"),
              withBase(fileText(sample + "/api/moregames.json"), g.server.base()));
    EXPECT_EQ(fileText(g->dataDir() + "/bannerFile.json"),
              withBase(fileText(sample + "/api/banner.json"), g.server.base()));

    // Sixteen icons in order, one at a time.
    std::vector<std::string> icons;
    for (const auto& p : g.server.requestLog())
        if (p.rfind("/pictures/icons/", 0) == 0) icons.push_back(p);
    ASSERT_EQ(icons.size(), 16u);
    for (int n = 1; n <= 16; ++n) EXPECT_EQ(icons[n - 1], iconPath(n));
    EXPECT_EQ(g.server.maxOverlap("/pictures/icons/"), 1);
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 1);
    EXPECT_EQ(GameState::live().feed.webStrName[3], "Berry Smoothie");
    for (int i = 0; i < 16; ++i) EXPECT_NE(GameState::live().feed.webTexture[i], nullptr) << i;
    // The preloader showed itself far away at scale 0, under names of its own.
    RingAlert_MoreGame* preloader = OnlineGame::moreGames();
    ASSERT_NE(preloader, nullptr);
    EXPECT_TRUE(preloader->isPreloader());
    EXPECT_EQ(g->find("gameBox0"), nullptr);
    EXPECT_EQ(preloader->gameIcon(15)->getTexture(), GameState::live().feed.webTexture[15]);

    // The poster of turn 1 rises over the loading screen and is saved once it stands.
    RingAlert* poster = OnlineGame::poster();
    ASSERT_NE(poster, nullptr);
    EXPECT_EQ(poster->turn(), 1);
    EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 1);
    EXPECT_EQ(g.server.requests("/pictures/posters/poster1_portrait.png"), 1);
    g->advance(0.8);
    eng::PictureWriter::instance().waitIdle();  // written on the picture writer's worker
    eng::Image saved;
    ASSERT_TRUE(saved.initWithFile(g->dataDir() + "/webPoster1.png"));
    EXPECT_EQ(saved.width(), 720);
    EXPECT_EQ(saved.height(), 960);
    EXPECT_EQ(saved.rgba()[3], 0);  // a rounded corner stays transparent

    // Touching it opens the game of that turn and leaves it open.
    std::string link = eng::Store::instance().getString("webPosterGameLink1");
    EXPECT_EQ(link, "https://play.google.com/store/apps/details?id=com.ambervale.cupcakecorner");
    g->tap(g->designPoint(384, 400));
    EXPECT_EQ(lastUrl(g), link);
    EXPECT_NE(OnlineGame::poster(), nullptr);

    g->tap("posterCloseButton");
    g->advance(0.95);
    EXPECT_NE(OnlineGame::poster(), nullptr);  // the exit takes 1 s
    g->advance(0.1);
    EXPECT_EQ(OnlineGame::poster(), nullptr);
    auto& store = eng::Store::instance();
    EXPECT_TRUE(store.getBool("isWebPosterLoadedInCache1"));
    EXPECT_EQ(store.getInt("lastPosterWas"), 1);
    EXPECT_EQ(store.getInt("getPosterTurnIndex"), 2);
    EXPECT_EQ(GameState::live().popUp.AlertIndex, 0);

    // Once the title is awake its more-games button opens the list from memory.
    g->advance(13);
    size_t requestsBefore = g.server.requestLog().size();
    ASSERT_TRUE(g->tap("moreGamesButton"));
    RingAlert_MoreGame* list = OnlineGame::visibleList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(GameState::live().feed.isLoadMoreGames);
    g->advance(0.75);
    EXPECT_FLOAT_EQ(list->getPanel()->getScale(), 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(list->gameIcon(i)->getTexture(), GameState::live().feed.webTexture[i]) << i;
    ASSERT_TRUE(g->tap("gameBox3"));
    EXPECT_EQ(lastUrl(g), GameState::live().feed.webStrMoregameURL[3]);
    EXPECT_EQ(OnlineGame::visibleList(), list);
    ASSERT_TRUE(g->tap("moreGamesCloseButton"));
    g->advance(0.62);
    EXPECT_EQ(OnlineGame::visibleList(), nullptr);
    EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, 0);
    g->waitNetwork(1);
    EXPECT_EQ(g.server.requestLog().size(), requestsBefore);
}

}  // namespace
