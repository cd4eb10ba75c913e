/*
 * Feeds short scenario texts to ScenarioRunner and checks how it reads their numbers. Malformed or
 * out-of-range ones must make runText fail with an error that begins with file name and line,
 * while plain ones must run and reach the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "engine/Store.h"
#include "support/Harness.h"

namespace {

// A number that does not say plainly what it is stops the scenario at its line; once the big
// ones aborted the run and "1e5" or "0x10" were read as 1 and 0.
TEST(ScenarioNumbers, AnythingButAPlainNumberIsReportedWithItsLine) {
    // Some are well-formed but too large: 99999999999 overflows a 32-bit int, 1e400 a double, and
    // 100000 is refused as a wait though it is plain digits.
    const char* const kBadLines[] = {
        "store getPosterTurnIndex int 99999999999",
        "store getPosterTurnIndex int 0x10",
        "store getPosterTurnIndex int 1e5",
        "store getPosterTurnIndex int 3.5",
        "wait 1e5",
        "wait 1e400",
        "wait -1",
        "wait 100000",
        "wait nan",
        "tap 1e50 300",
        "tap 384 0x10",
        "drag 100 100 200 200 1e3",
        "drag 100 100 200 200 0.5 extra",
        "expect stored getPosterTurnIndex 99999999999",
    };
    for (const char* line : kBadLines) {
        SCOPED_TRACE(line);
        Harness h;
        ScenarioRunner runner(h.game());
        // The leading comment line counts, so the bad line is number 2.
        EXPECT_FALSE(runner.runText(std::string("# a comment\n") + line + "\n", "bad.txt"));
        EXPECT_EQ(runner.error().rfind("bad.txt:2: ", 0), 0u) << runner.error();
    }
}

TEST(ScenarioNumbers, PlainNumbersStillWork) {
    Harness h;
    ScenarioRunner runner(h.game());
    EXPECT_TRUE(
        runner.runText("store isFirstTime bool true\n"
                       "store getPosterTurnIndex int -2147483648\n"
                       "store lastPosterWas int 4\n"
                       "wait 0.25\n"
                       "wait 3\n"
                       "tap 384 512\n"
                       "drag 100 100 -20.5 200 0.1\n"
                       "expect stored lastPosterWas 4\n"))
        << runner.error();
    // Written as a subtraction because 2147483648 does not fit in an int before the minus is
    // applied.
    EXPECT_EQ(eng::Store::instance().getInt("getPosterTurnIndex"), -2147483647 - 1);
}

}  // namespace
