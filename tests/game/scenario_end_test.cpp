// A scenario whose game ends (the host's endGame, the exit through the interstitial) before its
// last line fails at the first line left, unless the scenario says it expects the end there.
#include <gtest/gtest.h>

#include <string>

#include "app/ScenarioRunner.h"
#include "support/Harness.h"

namespace {

TEST(ScenarioEnd, LinesLeftAfterTheEndFailUnlessTheEndIsExpected) {
    struct Case {
        const char* name;
        const char* text;
        bool passes;
        const char* error;  // the start of the error when it fails
    } const kCases[] = {
        {"a tap after the host ended the game", "start\nhost endGame\ntap 384 512\n", false,
         "end.txt:3: the game ended during line 2, before this line (tap 384 512)"},
        {"the end expected", "start\nhost endGame\nexpect ended\n", true, ""},
        {"checks after the expected end",
         "start\nhost endGame\nexpect ended\nexpect stored isFirstTime true\n", true, ""},
        {"only comments and blank lines left", "start\nhost endGame\n# done\n\n", true, ""},
        {"a wait after the end", "start\nhost endGame\n\nwait 1 # nothing happens\n", false,
         "end.txt:4: the game ended during line 2, before this line (wait 1)"},
        {"the end expected but the game goes on", "start\nwait 1\nexpect ended\n", false,
         "end.txt:3: expected the game loop to end"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Harness h;
        ScenarioRunner runner(h.game());
        EXPECT_EQ(runner.runText(c.text, "end.txt"), c.passes) << runner.error();
        EXPECT_EQ(runner.error().rfind(c.error, 0), 0u) << runner.error();
    }
}

// The exit alert on the title: the host has an ad ready, the player leaves, the host shows its
// interstitial for 2 s and the game ends during the wait; a tap after it is one the game never
// sees.
TEST(ScenarioEnd, TheExitThroughTheInterstitialEndsTheScenarioToo) {
    const std::string leave = "start\nwait 14.2\nkey back\nwait 1\ntap secondButton\nwait 5\n";
    Harness h;
    ScenarioRunner runner(h.game());
    EXPECT_FALSE(runner.runText(leave + "tap playButton\n", "exit.txt"));
    EXPECT_EQ(runner.error().rfind("exit.txt:7: the game ended during line 6", 0), 0u)
        << runner.error();
}

}  // namespace
