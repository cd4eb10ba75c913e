// A tap by node name is one a finger could make: the scenario runner and the harness refuse a
// node whose centre is off the screen or under something that takes the touch first, and say so.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ScenarioRunner.h"
#include "support/OnlineGame.h"

namespace {

TEST(TapByName, TheScenarioRunnerRefusesTapsNoFingerCouldMake) {
    struct Case {
        const char* name;
        const char* script;
        const char* error;  // what the message must say, or empty: the script passes
    } cases[] = {
        {"still below the screen", "wait 14.1\ntap soundButton\n",
         "scenario:2: tap soundButton: its centre (68.0, -121.4) lies outside the visible screen"},
        {"under the exit alert", "wait 14.6\nkey back\nwait 0.5\ntap playButton\n",
         "scenario:4: tap playButton: its centre (390.0, 130.0) is covered by backdrop"},
        {"no such node", "tap noSuchButton\n",
         "scenario:1: tap noSuchButton: no visible node has this name"},
        {"a tap a finger can make", "wait 14.6\ntap soundButton\nexpect stored isSound false\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ScenarioRunner runner(h.game());
        bool passed = runner.runText(c.script);
        EXPECT_EQ(passed, *c.error == '\0') << runner.error();
        EXPECT_EQ(runner.error().find(c.error), 0u) << runner.error();
    }
}

TEST(TapByName, ThePosterHidesTheTitleFromTheHarnessToo) {
    OnlineGame g;
    g.server.setDocument(FeedServer::kBanner, bannerDocument({"https://store.example/p"}));
    g.server.setPicture("/poster1.png", FeedServer::png(720, 960, 90, 90, 200));
    g.start();
    g.settle();
    g->advance(14.6);
    ASSERT_NE(OnlineGame::poster(), nullptr);
    EXPECT_FALSE(g->tap("rateButton"));
    EXPECT_NE(g->lastTapProblem().find("covered by poster"), std::string::npos)
        << g->lastTapProblem();
    EXPECT_TRUE(g->tap("posterCloseButton")) << g->lastTapProblem();
    EXPECT_TRUE(g->lastTapProblem().empty());
}

}  // namespace
