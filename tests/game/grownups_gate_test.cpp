// The grown-ups' gate: off, everything leaves the game at once as designed; on, every way out
// (store pages, links, sharing) waits for the digits of a number written in words, and a wrong
// digit or the back key simply closes the question.
#include <gtest/gtest.h>

#include "alerts/ParentalGate.h"
#include "engine/Director.h"
#include "engine/PictureWriter.h"
#include "engine/Scene.h"
#include "game/GameState.h"
#include "game/GrownUpsGate.h"
#include "game/Settings.h"
#include "support/Harness.h"

namespace {

GameOptions withGate(bool on) {
    GameOptions o;
    o.parentalGate = on;
    return o;
}

ParentalGate* gate() {
    auto* scene = eng::Director::getInstance()->getCurrentScene();
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (auto* g = dynamic_cast<ParentalGate*>(child.get())) return g;
    return nullptr;
}

// Types the gate's answer, or a wrong first digit.
void answer(Harness& h, bool right) {
    ASSERT_NE(gate(), nullptr);
    std::string digits = std::to_string(gate()->answer());
    if (!right) digits = std::string(1, digits[0] == '9' ? '1' : char(digits[0] + 1));
    for (char d : digits) ASSERT_TRUE(h->tap(std::string("gateKey") + d)) << h->lastTapProblem();
}

TEST(GrownUpsGate, OffByDefaultTheStorePageOpensAtOnce) {
    Harness h;
    h.start(14.6);
    ASSERT_TRUE(h->tap("rateButton"));
    EXPECT_EQ(h.hostCount("showMoreApps"), 1);
    EXPECT_EQ(gate(), nullptr);
}

// On, but with no question to put (an embedding that never installed one): nothing leaves.
TEST(GrownUpsGate, OnWithNoWayToAskNothingLeavesTheGame) {
    Harness h(withGate(true));
    h.start(14.6);
    GrownUpsGate::setAsker(nullptr);
    ASSERT_TRUE(h->tap("rateButton"));
    GrownUpsGate::openURL("https://store.example/asked-directly");
    h->advance(0.5);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(h.hostCount("showMoreApps"), 0);
    EXPECT_TRUE(h.urlsOpened().empty());
    int said = 0;
    for (auto& e : h->trace().eventsOf("log"))
        said += e.field("text") == "GrownUpsGate: no way to ask, nothing leaves the game";
    EXPECT_EQ(said, 2);
    EXPECT_EQ(h->sceneName(), "Splash");
}

TEST(GrownUpsGate, OnTheStorePageOpensOnlyAfterTheRightDigits) {
    Harness h(withGate(true));
    h.start(14.6);
    ASSERT_TRUE(h->tap("rateButton"));
    ASSERT_NE(gate(), nullptr);
    EXPECT_EQ(h.hostCount("showMoreApps"), 0);
    // The question is written in words: no digit of it is shown.
    std::string words = ParentalGate::inWords(gate()->answer());
    EXPECT_EQ(words.find_first_of("0123456789"), std::string::npos) << words;
    // What lies beneath takes no touch while it is open.
    EXPECT_FALSE(h->tap("playButton"));
    h->tap(h->designPoint(390, 130));
    h->advance(1.5);
    EXPECT_EQ(h->sceneName(), "Splash");

    answer(h, true);
    EXPECT_EQ(gate(), nullptr);
    ASSERT_EQ(h.hostCount("showMoreApps"), 1);
    for (const auto& call : h->host().calls()) {
        if (call.method == "showMoreApps") {
            EXPECT_EQ(call.args.at(0), Settings::kStoreDetailsPage);
        }
    }
}

TEST(GrownUpsGate, AWrongDigitOrTheBackKeyJustClosesIt) {
    Harness h(withGate(true));
    h.start(14.6);
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "wrong digit");
        ASSERT_TRUE(h->tap("rateButton"));
        ASSERT_NE(gate(), nullptr);
        if (backKey)
            h->key();
        else
            answer(h, false);
        h->advance(0.1);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(h.hostCount("showMoreApps"), 0);
        EXPECT_EQ(h->find("ringAlertExtra"), nullptr) << "the back key went to the gate only";
        h->advance(0.5);
    }
}

TEST(GrownUpsGate, EveryWayOutWaitsForTheAnswer) {
    struct Case {
        const char* name;
        const char* screen;  // where the way out is
        const char* button;
        double settle;
        const char* hostMethod;  // or empty: the engine opens the link
        bool viaSocialAlert;
    } cases[] = {
        {"more games, offline", "onPancake_Level1", "moreGamesButton", 0.5, "showMoreApps", false},
        {"a social link", "", "facebookButton", 0, "", true},
        {"sharing the dish", "onLastScreen", "shareButton", 4.5, "ShareImageJNI", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(withGate(true));
        h.start(14.6);
        if (c.viaSocialAlert) {
            ASSERT_TRUE(h->tap("infoButton"));
            h->advance(1.5);
        } else {
            h.enter(c.screen);
            h->advance(c.settle);
        }
        size_t urls = h.urlsOpened().size();
        int calls = std::string(c.hostMethod).empty() ? 0 : h.hostCount(c.hostMethod);
        ASSERT_TRUE(h->tap(c.button)) << h->lastTapProblem();
        eng::PictureWriter::instance().waitIdle();  // a shared picture is in place first
        h->advance(1);
        ASSERT_NE(gate(), nullptr);
        EXPECT_EQ(h.urlsOpened().size(), urls);
        if (*c.hostMethod) {
            EXPECT_EQ(h.hostCount(c.hostMethod), calls);
        }
        answer(h, true);
        h->advance(0.1);
        if (*c.hostMethod) {
            EXPECT_EQ(h.hostCount(c.hostMethod), calls + 1);
        } else {
            EXPECT_EQ(h.urlsOpened().size(), urls + 1);
        }
    }
}

}  // namespace
