#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Texture.h"
#include "engine/ui/Label.h"
#include "game/GameState.h"
#include "game/Settings.h"
#include "promo/WebFeed.h"
#include "support/OnlineGame.h"

namespace {

// Keeps the poster out of the way: its picture never comes, so it neither shows nor closes and
// only the list can hand the title its touches back.
void quietPoster(FeedServer& server) {
    server.setDocument(FeedServer::kBanner, bannerDocument({"a", "b", "c", "d", "e"}));
}

void startTitle(OnlineGame& g) {
    quietPoster(g.server);
    g.start();
    g.settle();
}

TEST(MoreGamesFeed, AShortListAsksForTheFirstMissingEntrysEmptyAddressAndStops) {
    OnlineGame g;
    serveMoreGames(g.server, 3);
    startTitle(g);
    RingAlert_MoreGame* list = OnlineGame::moreGames();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.server.requests("/i" + std::to_string(i) + ".png"), 1) << i;
        EXPECT_EQ(list->gameIcon(i)->getTexture(), GameState::live().feed.webTexture[i]) << i;
        EXPECT_EQ(list->gameName(i)->getString(), "Game " + std::to_string(i));
    }
    EXPECT_EQ(g.sent(""), 1);  // entry 3 has no address; its failure ends the chain
    EXPECT_EQ(list->iconCounter(), 3);
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 0);
    for (int i = 3; i < 16; ++i) {
        EXPECT_TRUE(GameState::live().feed.webStrName[i].empty() &&
                    GameState::live().feed.webStrMoregameURL[i].empty())
            << i;
        EXPECT_EQ(list->gameName(i)->getString(), "") << i;
        EXPECT_EQ(GameState::live().feed.webTexture[i], nullptr) << i;
    }
    EXPECT_TRUE(list->getPanel()->isVisible());  // the first icon showed it

    // An incomplete list is never opened: the title offers the store's search page.
    g->advance(14.2);
    ASSERT_TRUE(g->tap("moreGamesButton"));
    EXPECT_EQ(g.lastUrl(), Settings::kPublisherSearchPage);
    EXPECT_EQ(OnlineGame::visibleList(), nullptr);
    EXPECT_FALSE(GameState::live().feed.isLoadMoreGames);
}

TEST(MoreGamesFeed, UntilTheFirstIconOnlyTheConnectingOverlayShows) {
    OnlineGame g;
    serveMoreGames(g.server, 16);
    g.server.hold("/i0.png");
    quietPoster(g.server);
    g.start();
    ASSERT_TRUE(g.runUntilAsked("/i0.png"));
    RingAlert_MoreGame* list = OnlineGame::moreGames();
    ASSERT_NE(list, nullptr);
    eng::Layer* overlay = list->getConnectingOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 15);
    eng::Node* spinner = overlay->getChildByName("preloaderConnectingSpinner");
    ASSERT_NE(spinner, nullptr);
    float turned = spinner->getRotation();
    g->advance(0.75);
    EXPECT_NEAR(spinner->getRotation() - turned, 180, 0.5);  // a turn every 1.5 s
    EXPECT_FALSE(list->getPanel()->isVisible());
    EXPECT_FALSE(list->getBackdrop()->isVisible());
    EXPECT_EQ(list->getPanel()->getScale(), 0);

    g.server.release();
    ASSERT_TRUE(g->waitNetwork(5));
    EXPECT_EQ(list->getConnectingOverlay(), nullptr);
    EXPECT_TRUE(list->getPanel()->isVisible());
    EXPECT_TRUE(list->getBackdrop()->isVisible());
    g->advance(0.5);
    EXPECT_NEAR(list->getPanel()->getScale(), 1.1f, 1e-4);
    g->advance(0.2);
    EXPECT_NEAR(list->getPanel()->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 1);
    EXPECT_EQ(g.server.maxOverlap("/i"), 1);
}

TEST(MoreGamesFeed, FailedDamagedAndEmptyDocumentsAndIcons) {
    const std::string good = moreGamesDocument(16);
    enum Outcome { Removed, EmptyLayer, Waiting };
    struct Case {
        const char* name;
        std::string document;
        int status;
        std::string icon0;  // "": served; "missing", "garbage", "huge" or "poster-sized"
        Outcome outcome;
        int iconRequests;
    } cases[] = {
        {"failed document", good, 500, "", EmptyLayer, 0},
        {"empty body", "", 200, "", Removed, 0},
        {"two bytes", "{}", 200, "", Removed, 0},
        {"not JSON", "<html>maintenance</html>", 200, "", Removed, 0},
        {"nested too deeply", std::string(200, '[') + std::string(200, ']'), 200, "", Removed, 0},
        {"moregame not an array", R"({"moregame":{"icon":"x"}})", 200, "", Removed, 0},
        {"no game objects", R"({"moregame":[1,"two",null]})", 200, "", Removed, 0},
        {"first icon missing", good, 200, "missing", Waiting, 1},
        {"first icon not a picture", good, 200, "garbage", Waiting, 1},
        {"first icon over the size cap", good, 200, "huge", Waiting, 1},
        // A poster may be this big; an icon may not.
        {"first icon over the icon cap", good, 200, "poster-sized", Waiting, 1},
    };
    for (const auto& c : cases) {
        OnlineGame g;
        serveMoreGames(g.server, 16);
        g.server.setDocument(FeedServer::kMoreGames, c.document, c.status);
        if (c.icon0 == "missing") g.server.fail("/i0.png", 404);
        if (c.icon0 == "garbage") g.server.setPicture("/i0.png", "GIF89a not quite");
        if (c.icon0 == "huge") g.server.setPicture("/i0.png", FeedServer::png(2100, 4, 9, 9, 9));
        if (c.icon0 == "poster-sized")
            g.server.setPicture("/i0.png", FeedServer::png(600, 600, 9, 9, 9));
        startTitle(g);

        RingAlert_MoreGame* list = OnlineGame::moreGames();
        EXPECT_EQ(list == nullptr, c.outcome == Removed) << c.name;
        EXPECT_EQ(g.server.requestsUnder("/i"), c.iconRequests) << c.name;
        EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 0) << c.name;
        // Closing or failing gives the title its touches back; a stopped chain waits unseen.
        EXPECT_EQ(OnlineGame::titleTakesTouches(), c.outcome != Waiting) << c.name;
        EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, c.outcome == Waiting ? 200 : 0)
            << c.name;
        EXPECT_EQ(GameState::live().feed.isWebPosterLoaded, 3) << c.name;
        if (list) {
            EXPECT_EQ(list->getConnectingOverlay() != nullptr, c.outcome == Waiting) << c.name;
            EXPECT_FALSE(list->getPanel() && list->getPanel()->isVisible()) << c.name;
        }
        bool written = std::filesystem::exists(g->dataDir() + "/moregame.json");
        EXPECT_EQ(written, c.status == 200) << c.name;
    }
}

// Names are cut when they are read; an address too long to be one reads as none.
TEST(MoreGamesFeed, LongNamesAreCutAndOverlongAddressesReadAsEmpty) {
    std::string longName, accented;
    while (longName.size() < 20000) longName += "Pancake ";
    for (int i = 0; i < 60; ++i) accented += "\xc3\xa9";  // é, two bytes each
    OnlineGame g;
    serveMoreGames(g.server, 3);
    g.server.setDocument(FeedServer::kMoreGames,
                         R"({"moregame":[{"icon":"{BASE}/i0.png","ituneslink":"x","appname":")" +
                             longName + R"("},{"icon":"{BASE}/i1.png","appname":")" + accented +
                             R"("},{"icon":"{BASE}/i2.png?)" + std::string(3000, 'q') +
                             R"(","ituneslink":"https://store.example/)" + std::string(3000, 'q') +
                             R"("}]})");
    startTitle(g);
    ASSERT_NE(OnlineGame::moreGames(), nullptr);
    EXPECT_EQ(GameState::live().feed.webStrName[0], longName.substr(0, 50));
    EXPECT_EQ(GameState::live().feed.webStrName[1],
              accented.substr(0, 100));  // 50 characters, none split
    EXPECT_EQ(GameState::live().feed.webStrIconURL[2], "");
    EXPECT_EQ(GameState::live().feed.webStrMoregameURL[2], "");
    EXPECT_EQ(GameState::live().feed.webStrIconURL[1], g.server.base() + "/i1.png");
}

// Malformed UTF-8 is mended once, when the document is read: names are then cut by characters,
// so bytes that start no character cannot carry a name past its 50.
TEST(MoreGamesFeed, MalformedUtf8IsReplacedOnceAndNamesStayCut) {
    const std::string fffd = "\xEF\xBF\xBD";
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += fffd;
    struct Case {
        const char* name;
        std::string appname, shown;
    } cases[] = {
        {"20,000 continuation bytes", std::string(20000, '\x80'), fifty},
        {"a cut-off sequence inside a name", "Jam\xE2\x82 Tart", "Jam" + fffd + " Tart"},
        {"an overlong slash",
         "a\xC0\xAF"
         "b",
         "a" + fffd + fffd + "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame g;
        serveMoreGames(g.server, 16);
        g.server.setDocument(
            FeedServer::kMoreGames,
            "{\"moregame\":[{\"icon\":\"{BASE}/i0.png\",\"appname\":\"" + c.appname + "\"}]}");
        startTitle(g);
        RingAlert_MoreGame* list = OnlineGame::moreGames();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(GameState::live().feed.webStrName[0], c.shown);
        EXPECT_EQ(list->gameName(0)->getString(), c.shown);
        // The cache file keeps the body as it came.
        std::ifstream file(g->dataDir() + "/moregame.json", std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(body.find(c.appname), std::string::npos);
    }
}

// The game holds 100 entries of short texts: a document far longer than that is refused as a
// failed transfer is, before anything is parsed or written.
TEST(MoreGamesFeed, ADocumentPastWhatTheGameCanHoldFailsAsATransferDoes) {
    auto documentOf = [](size_t bytes) {
        std::string doc = R"({"moregame":[{"icon":"{BASE}/i0.png","appname":"Jam"}],"pad":")";
        doc += std::string(bytes - doc.size() - 2, ' ');
        return doc + "\"}";
    };
    struct Case {
        size_t bytes;
        bool loads;
    } cases[] = {{400 * 1024, true}, {600 * 1024, false}, {6 * 1024 * 1024, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        OnlineGame g;
        serveMoreGames(g.server, 16);
        g.server.setDocument(FeedServer::kMoreGames, documentOf(c.bytes));
        startTitle(g);
        EXPECT_EQ(GameState::live().popUp.AlertIndex_MoreGame, c.loads ? 200 : 0);
        EXPECT_EQ(GameState::live().feed.webStrName[0], c.loads ? "Jam" : "");
        EXPECT_EQ(std::filesystem::exists(g->dataDir() + "/moregame.json"), c.loads);
        EXPECT_TRUE(OnlineGame::titleTakesTouches() || c.loads);
    }
}

int loggedLinesStarting(OnlineGame& g, const std::string& prefix) {
    int n = 0;
    for (const auto& e : g->trace().eventsOf("log")) n += e.field("text").rfind(prefix, 0) == 0;
    return n;
}

TEST(MoreGamesFeed, ALongFeedIsCutAtTheHundredEntriesTheGameHolds) {
    OnlineGame g;
    serveMoreGames(g.server, 150);
    startTitle(g);
    ASSERT_NE(OnlineGame::moreGames(), nullptr);
    EXPECT_EQ(loggedLinesStarting(g, "URL Value appname is"), 100);
    EXPECT_EQ(loggedLinesStarting(g, "URL Value appname is99: Game 99"), 1);
    EXPECT_EQ(loggedLinesStarting(g, "URL Value appname is100:"), 0);
    EXPECT_EQ(GameState::live().feed.webStrName[99], "Game 99");
    EXPECT_EQ(GameState::live().feed.webStrMoregameURL[99], "https://store.example/game99");
    // Nothing spilled over into the next table.
    EXPECT_EQ(GameState::live().feed.webStrMoregameURL[0], "https://store.example/game0");
    EXPECT_EQ(GameState::live().feed.webStrName[0], "Game 0");
    EXPECT_EQ(GameState::live().feed.isLoadedAllImageFromServer,
              1);  // the list's own 16 icons, as ever
    EXPECT_EQ(g.server.requestsUnder("/i"), 16);
}

// An address of up to 2048 bytes is kept as it is; a longer one reads as none.
TEST(MoreGamesFeed, AddressesAreKeptUpToTheirCap) {
    OnlineGame g;
    auto padded = [](std::string start, size_t bytes) {
        return start + std::string(bytes - start.size(), 'q');
    };
    const struct {
        std::string icon, link;
        bool kept;
    } entries[] = {
        {padded(g.server.base() + "/i0.png?", 2048), padded("https://store.example/", 2048), true},
        {padded(g.server.base() + "/i1.png?", 2049), padded("https://store.example/", 2049), false},
    };
    std::string doc = "{\"moregame\":[";
    for (const auto& e : entries)
        doc += std::string(&e == entries ? "" : ",") + "{\"icon\":\"" + e.icon +
               "\",\"ituneslink\":\"" + e.link + "\",\"appname\":\"Game\"}";
    serveMoreGames(g.server, 2);
    g.server.setDocument(FeedServer::kMoreGames, doc + "]}");
    startTitle(g);
    ASSERT_NE(OnlineGame::moreGames(), nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(entries[i].icon.size());
        EXPECT_EQ(GameState::live().feed.webStrIconURL[i], entries[i].kept ? entries[i].icon : "");
        EXPECT_EQ(GameState::live().feed.webStrMoregameURL[i],
                  entries[i].kept ? entries[i].link : "");
    }
    EXPECT_EQ(g.server.requests("/i0.png"), 1);  // asked for as it was written
    EXPECT_EQ(g.server.requests("/i1.png"), 0);
}

// The chain of the first title stops early, so the next title asks again and gets fewer games.
TEST(MoreGamesFeed, AShorterSecondDocumentLeavesNoEntriesOfTheFirst) {
    OnlineGame g;
    serveMoreGames(g.server, 20);
    g.server.fail("/i3.png", 404);
    startTitle(g);
    ASSERT_EQ(GameState::live().feed.webStrName[19], "Game 19");
    ASSERT_EQ(GameState::live().feed.isLoadedAllImageFromServer, 0);
    g.harness->enter("onPancake_Level1");

    serveMoreGames(g.server, 5);
    g.harness->enter("onSplash");
    g.settle();
    RingAlert_MoreGame* list = OnlineGame::moreGames();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameState::live().feed.webStrName[4], "Game 4");
    for (int i = 5; i < 20; ++i) {
        EXPECT_EQ(GameState::live().feed.webStrName[i], "") << i;
        EXPECT_EQ(GameState::live().feed.webStrMoregameURL[i], "") << i;
        EXPECT_EQ(GameState::live().feed.webStrIconURL[i], "") << i;
        EXPECT_EQ(GameState::live().feed.webTexture[i], nullptr) << i;
        if (i < 16) {
            EXPECT_EQ(list->gameName(i)->getString(), "") << i;
        }
    }
    EXPECT_EQ(g.sent(""), 1);  // entry 5 has no address: the chain ends there
}

TEST(MoreGamesFeed, QuotesAndBracketsInsideNamesAreNotNesting) {
    // A document nested exactly to the cap is read, one level more is not. Brackets inside a
    // string are text; an escaped quote does not end the string, an escaped backslash does not
    // escape the quote after it.
    const std::string open(40, '['), close(40, ']');
    const std::string deep = ",\"deep\":" + open + close;
    // Beside the list, inside the document's own object: `levels` deep in all.
    auto nestedTo = [](int levels) {
        return ",\"deep\":" + std::string(levels - 1, '[') + std::string(levels - 1, ']');
    };
    struct Case {
        const char* name;
        std::string appname;  // as written in the document
        std::string trailer;  // after the list
        bool loads;
        std::string shownName;
    } cases[] = {
        {"nested to the cap", "Stack", nestedTo(WebFeed::kMaxDepth), true, "Stack"},
        {"one level past the cap", "Stack", nestedTo(WebFeed::kMaxDepth + 1), false, ""},
        {"brackets after an escaped quote", "Say \\\" " + open, "", true, "Say \" " + open},
        {"closers after an escaped quote hide no depth", "\\\"" + close, deep, false, ""},
        {"an escaped backslash ends before the quote", "C:\\\\", deep, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlineGame g;
        serveMoreGames(g.server, 16);
        g.server.setDocument(FeedServer::kMoreGames,
                             "{\"moregame\":[{\"icon\":\"{BASE}/i0.png\",\"appname\":\"" +
                                 c.appname + "\"}]" + c.trailer + "}");
        startTitle(g);
        EXPECT_EQ(OnlineGame::moreGames() != nullptr, c.loads);
        EXPECT_EQ(GameState::live().feed.webStrName[0], c.shownName);
    }
}

TEST(MoreGamesFeed, EntriesOfTheWrongTypeReadAsEmpty) {
    OnlineGame g;
    g.server.setDocument(FeedServer::kMoreGames,
                         R"({"moregame":[{"icon":5,"ituneslink":["x"],"appname":{"a":1}}]})");
    startTitle(g);
    RingAlert_MoreGame* list = OnlineGame::moreGames();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GameState::live().feed.webStrName[0], "");
    EXPECT_EQ(GameState::live().feed.webStrMoregameURL[0], "");
    EXPECT_EQ(g.sent(""), 1);  // its icon address is empty: the chain ends there
    EXPECT_EQ(list->iconCounter(), 0);
}

}  // namespace
