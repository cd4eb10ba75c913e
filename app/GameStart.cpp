/*
 * Turns a host's command line into one run of the game: the words are parsed, the host's own
 * settings are laid over the result, and the run begins only if this start wins the process-wide
 * claim.
 */
#include "app/GameStart.h"

#include <atomic>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameRunner.h"

namespace {
// Two games would share the one director, texture cache and store of the process.
std::atomic<bool> aGameRuns{false};

class OneGame {
  public:
    // exchange hands back the old value, so of two starts at the same moment just one sees false
    // and gets the claim.
    OneGame() : claimed_(!aGameRuns.exchange(true)) {}
    ~OneGame() {
        // A refused start must leave the running game's claim alone.
        if (claimed_) aGameRuns = false;
    }
    OneGame(const OneGame&) = delete;
    OneGame& operator=(const OneGame&) = delete;
    bool claimed() const { return claimed_; }

  private:
    bool claimed_;
};
}  // namespace

int GameStart::run(int argc, char** argv, const StartHost& host) {
    CommandLine cl = CommandLine::parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::usage(), stdout);
        return 0;
    }
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pancake: %s\n%s", cl.error.c_str(), CommandLine::usage());
        return 2;
    }
    if (host.calls) cl.game.hostCalls = host.calls;
    if (host.keepsProcess) cl.game.freshProcessState = false;
    // A folder named on the command line wins over the host's.
    if (!cl.dataDirGiven && !host.dataDir.empty()) cl.game.dataDir = host.dataDir;

    OneGame one;
    if (!one.claimed()) {
        std::fprintf(stderr, "pancake: a game is already running in this process\n");
        return kAlreadyRunning;
    }
    return GameRunner::run(cl);
}
