// Host calls belong to the game run that was live when they were made: a phone keeps its process
// between runs, and a late answer must not reach the next game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Director.h"
#include "engine/Store.h"
#include "game/AdmobHelper.h"
#include "game/GameState.h"
#include "game/NativeEntryPoints.h"
#include "support/Harness.h"

namespace {

GameOptions keptProcess() {
    GameOptions options;
    options.freshProcessState = false;
    return options;
}

bool logged(const GameSession& session, const std::string& line) {
    auto logs = const_cast<GameSession&>(session).trace().eventsOf("log");
    return std::any_of(logs.begin(), logs.end(),
                       [&](const Trace::Event& e) { return e.field("text") == line; });
}

TEST(HostCallRuns, CallsMadeAfterARunEndedNeverReachTheNextRun) {
    {
        Harness first;
        first.start();
    }
    for (const char* entry : {"endGame", "myCppFunction", "myInternetMessage"})
        NativeEntryPoints::call(entry);

    Harness next(keptProcess());
    next.start(1);
    EXPECT_FALSE(eng::Director::getInstance()->isEnded());
    EXPECT_FALSE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
    EXPECT_TRUE(next->trace().eventsOf("msgbox").empty());
    for (const char* entry : {"endGame", "myCppFunction", "myInternetMessage"})
        EXPECT_TRUE(logged(next.game(),
                           std::string("dropped ") + entry + ": posted after the last game ended"))
            << entry;
}

TEST(HostCallRuns, TheVideoAskedForInAnEarlierRunIsNotTheOneRewarded) {
    {
        Harness first(keptProcess());
        first.start();
        GameState::live().host.requestVideoItemIndex = 7;
        AdmobHelper::loadAdcolony_Reward();  // the run ends before the video does
    }
    Harness next(keptProcess());
    next.start();
    GameState::live().host.requestVideoItemIndex = 3;
    next->hostCalls("myCppFunction");
    next->frame();
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo3"));
    EXPECT_FALSE(eng::Store::instance().getBool("V4VC_PlayVideo7"));
}

TEST(HostCallRuns, ARewardPostedAfterTheLoopEndedIsLoggedAsDropped) {
    auto trace = std::filesystem::temp_directory_path() /
                 ("pancake-runs-" + std::to_string(::getpid()) + ".jsonl");
    {
        GameOptions options = keptProcess();
        options.tracePath = trace.string();
        Harness h(options);
        h.start();
        h->hostCalls("endGame");
        h->frame();
        ASSERT_TRUE(eng::Director::getInstance()->isEnded());
        h->hostCalls("myCppFunction");
    }
    std::ifstream in(trace);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(trace);
    EXPECT_NE(text.find("dropped myCppFunction: the game ended before it ran"), std::string::npos)
        << text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
    // The run's end stays the trace's last line: what the end drops is logged before it.
    ASSERT_GT(text.size(), 2u);
    std::string lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_NE(lastLine.find("\"ev\":\"end\""), std::string::npos) << lastLine;
}

TEST(HostCallRuns, CallsBeforeTheFirstRunOfAFreshProcessAreKept) {
    { Harness earlier; }
    // A test boots each game as a new process would: the call counts as one made before start.
    NativeEntryPoints::call("myCppFunction");
    Harness h;
    h.start();
    EXPECT_TRUE(eng::Store::instance().getBool("V4VC_PlayVideo1"));
}

}  // namespace
