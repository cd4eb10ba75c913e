#pragma once

#include <memory>

#include "alerts/RingAlert.h"
#include "alerts/RingAlert_MoreGame.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/FeedServer.h"
#include "support/Harness.h"

// A game on a loopback feed: the server is declared first so that it outlives the game (the
// session waits for the answers still on their way when it ends).
struct OnlineGame {
    FeedServer server;
    std::unique_ptr<Harness> harness;

    void start(GameOptions options = {}) {
        if (options.feed.empty()) options.feed = server.base();
        harness = std::make_unique<Harness>(options);
        harness->start();
    }
    GameSession& game() { return harness->game(); }
    GameSession* operator->() { return &harness->game(); }

    // Lets every answer in (each handler may ask for more) and a few frames run after each.
    void settle(double seconds = 0.1) {
        for (int i = 0; i < 3; ++i) {
            game().waitNetwork(5);
            game().advance(seconds);
        }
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
