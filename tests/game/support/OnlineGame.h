#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "alerts/RingAlert.h"
#include "alerts/RingAlert_MoreGame.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/ui/Menu.h"
#include "support/FeedServer.h"
#include "support/Harness.h"

// A banner document with one poster a turn: "{BASE}/posterN.png" in portrait and
// "{BASE}/posterNL.png" in landscape, with the store link links[N-1].
inline std::string bannerDocument(const std::vector<std::string>& links) {
    std::string doc = "{";
    for (size_t i = 0; i < links.size(); ++i) {
        std::string n = std::to_string(i + 1);
        doc += (i ? "," : "") + std::string("\"banner") + n +
               "\":[{\"bannerlandscape\":\"{BASE}/poster" + n +
               "L.png\",\"bannerportrait\":\"{BASE}/poster" + n + ".png\",\"ituneslink\":\"" +
               links[i] + "\"}]";
    }
    return doc + "}";
}

// A more-games document of `count` games: icon "{BASE}/iN.png", link "https://store.example/gameN",
// name "Game N" (N from 0).
inline std::string moreGamesDocument(int count) {
    std::string doc = "{\"moregame\":[";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        doc += (i ? "," : "") + std::string("{\"icon\":\"{BASE}/i") + n +
               ".png\",\"ituneslink\":\"https://store.example/game" + n + "\",\"appname\":\"Game " +
               n + "\"}";
    }
    return doc + "]}";
}

// Serves that document and its icons (small squares).
inline void serveMoreGames(FeedServer& server, int count) {
    server.setDocument(FeedServer::kMoreGames, moreGamesDocument(count));
    for (int i = 0; i < count; ++i)
        server.setPicture("/i" + std::to_string(i) + ".png",
                          FeedServer::png(20, 20, 10 * i, 100, 200));
}

// A game on a loopback feed: the server is declared first so that it outlives the game (the
// session waits for the answers still on their way when it ends).
struct OnlineGame {
    FeedServer server;
    std::unique_ptr<Harness> harness;

    // Held requests are let go first, so that the game does not wait for them as it ends.
    ~OnlineGame() {
        server.release();
        harness.reset();
    }

    // Starts the game (again: a new run on the same phone when options.dataDir is kept).
    void start(GameOptions options = {}) {
        harness.reset();  // one session at a time
        if (options.feed.empty()) options.feed = server.base();
        harness = std::make_unique<Harness>(options);
        harness->start();
    }
    GameSession& game() { return harness->game(); }
    GameSession* operator->() { return &harness->game(); }

    // Lets every answer in (each handler may ask for more) and a few frames run after each.
    void settle(double seconds = 0.1) {
        for (int i = 0; i < 3; ++i) {
            game().waitNetwork(30);
            game().advance(seconds);
        }
    }

    // Runs frames until the server has been asked for `path` (false after `seconds` of real time).
    bool runUntilAsked(const std::string& path, double seconds = 30) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (server.arrivals(path) == 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            game().frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    std::string lastUrl() const {
        auto urls = harness->urlsOpened();
        return urls.empty() ? "(none)" : urls.back();
    }
    // Requests the game sent for this address, as its trace saw them.
    int sent(const std::string& url) {
        int n = 0;
        for (const auto& e : game().trace().eventsOf("http")) n += e.field("url") == url;
        return n;
    }

    // The title screen takes touches again (its menu is on).
    static bool titleTakesTouches() {
        auto* s = screen();
        auto* menu = s ? dynamic_cast<eng::Menu*>(s->getChildByName("titleMenu")) : nullptr;
        return menu && menu->isEnabled();
    }

    // The layer of the running scene (the screen's own layer holds the pop-ups).
    static eng::Node* screen() {
        auto* scene = eng::Director::getInstance()->getCurrentScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren()[0].get() : nullptr;
    }
    static RingAlert* poster() {
        auto* s = screen();
        return s ? s->getChildByTag<RingAlert>(102) : nullptr;
    }
    // The first more-games layer (on the title screen: the preloader).
    static RingAlert_MoreGame* moreGames() {
        auto* s = screen();
        return s ? s->getChildByTag<RingAlert_MoreGame>(1001) : nullptr;
    }
    // The list the player sees (not the title's preloader).
    static RingAlert_MoreGame* visibleList() {
        auto* s = screen();
        if (!s) return nullptr;
        for (const auto& child : s->getChildren())
            if (auto* list = dynamic_cast<RingAlert_MoreGame*>(child.get()))
                if (!list->isPreloader()) return list;
        return nullptr;
    }
};
