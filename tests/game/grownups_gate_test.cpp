// The grown-ups' gate: off, everything leaves the game at once as designed; on, every way out
// (store pages, links, sharing) waits for the answer to a product written in words. A wrong digit
// says so, closes the question and shuts the gate for a while; the back key just closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "alerts/ParentalGate.h"
#include "engine/Director.h"
#include "engine/PictureWriter.h"
#include "engine/Scene.h"
#include "engine/ui/Label.h"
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
    // The question is written in words: no digit of it is shown, and its answer is not in it.
    auto* words = dynamic_cast<eng::Label*>(h->find("gateWords"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), gate()->question());
    EXPECT_EQ(words->getString().find_first_of("0123456789"), std::string::npos);
    EXPECT_TRUE(std::regex_match(words->getString(), std::regex("[a-z]+ times [a-z]+")))
        << words->getString();
    EXPECT_EQ(words->getString().find(ParentalGate::inWords(gate()->answer())), std::string::npos);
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

std::string answerShown(Harness& h) {
    auto* label = dynamic_cast<eng::Label*>(h->find("gateAnswer"));
    return label ? label->getString() : "";
}

TEST(GrownUpsGate, AWrongDigitSaysSoClosesAndShutsTheGateLongerEachTime) {
    Harness h(withGate(true));
    h.start(14.6);
    ASSERT_TRUE(h->tap("rateButton"));
    answer(h, false);
    EXPECT_EQ(answerShown(h), "Not right");
    // Tapping on while it says so changes nothing.
    h->tap(std::string("gateKey") + std::to_string(gate()->answer() / 10));
    h->advance(ParentalGate::kWrongShownSeconds - 0.2);
    ASSERT_NE(gate(), nullptr) << "closed before the grown-up could read it";
    EXPECT_EQ(answerShown(h), "Not right");
    h->advance(0.3);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_EQ(h.hostCount("showMoreApps"), 0);

    // Shut for the first wait (counted from the wrong digit), then open again; a second wrong
    // answer in a row shuts it twice as long.
    double shut = ParentalGate::kFirstWait;
    for (int round = 0; round < 2; ++round, shut *= 2) {
        SCOPED_TRACE(round);
        h->advance(shut - ParentalGate::kWrongShownSeconds - 0.5);
        ASSERT_TRUE(h->tap("rateButton"));
        h->advance(0.1);
        EXPECT_EQ(gate(), nullptr) << "the gate opened while shut";
        EXPECT_EQ(h.hostCount("showMoreApps"), 0);
        h->advance(0.6);
        ASSERT_TRUE(h->tap("rateButton"));
        ASSERT_NE(gate(), nullptr);
        if (round == 0) answer(h, false);
        h->advance(ParentalGate::kWrongShownSeconds + 0.1);
    }
    // The right answer still lets the grown-up out, and forgives the wrong ones.
    ASSERT_NE(gate(), nullptr);
    answer(h, true);
    EXPECT_EQ(h.hostCount("showMoreApps"), 1);
    ASSERT_TRUE(h->tap("rateButton"));
    answer(h, false);
    h->advance(ParentalGate::kWrongShownSeconds + 0.1);
    h->advance(ParentalGate::kFirstWait);
    ASSERT_TRUE(h->tap("rateButton"));
    EXPECT_NE(gate(), nullptr) << "shut longer than the first wait after a right answer";
}

TEST(GrownUpsGate, TheBackKeyJustClosesItAndTheNextQuestionIsAnother) {
    Harness h(withGate(true));
    h.start(14.6);
    std::string last;
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(h->tap("rateButton"));
        ASSERT_NE(gate(), nullptr);
        std::string question = gate()->question();
        EXPECT_NE(question, last);
        int product = gate()->answer();
        EXPECT_GE(product, 10);
        EXPECT_LE(product, 81);
        last = question;
        h->key();
        h->advance(0.1);
        EXPECT_EQ(gate(), nullptr);
        EXPECT_EQ(h->find("ringAlertExtra"), nullptr) << "the back key went to the gate only";
    }
    EXPECT_EQ(h.hostCount("showMoreApps"), 0);
}

#ifdef PANCAKE_EXECUTABLE
// What the first question of a launch asked, from a dump of the screen.
std::string firstQuestionOfALaunch(const std::string& dataDir, const std::string& dump) {
    std::string scenario = dataDir + "-gate.txt";
    std::ofstream(scenario) << "start\nwait 14.6\ntap rateButton\ndump " << dump << "\n";
    std::string command = std::string(PANCAKE_EXECUTABLE) + " --headless --no-gl --parental-gate" +
                          " --data-dir " + dataDir + " --scenario " + scenario + " > /dev/null";
    if (std::system(command.c_str()) != 0) return "launch failed";
    std::ifstream in(dump);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch words;
    if (!std::regex_search(text, words,
                           std::regex("\"name\":\"gateWords\"[^}]*\"picture\":\"([^\"]*)\"")))
        return "no question on screen";
    return words[1];
}

TEST(GrownUpsGate, TwoLaunchesWithoutASeedAskDifferentFirstQuestions) {
    std::string dir = (std::filesystem::temp_directory_path() / "pancake-gate-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string first = firstQuestionOfALaunch(dir + "/data", dir + "/first.json");
    std::string second = firstQuestionOfALaunch(dir + "/data", dir + "/second.json");
    EXPECT_TRUE(std::regex_match(first, std::regex("[a-z]+ times [a-z]+"))) << first;
    EXPECT_TRUE(std::regex_match(second, std::regex("[a-z]+ times [a-z]+"))) << second;
    EXPECT_NE(first, second);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(dir + "/data-gate.txt");
}
#endif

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
