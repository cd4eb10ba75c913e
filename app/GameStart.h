#pragma once

#include <memory>
#include <string>

namespace eng {
class HostCallService;
}

// What the host a game starts in brings: everything else about a start is the same everywhere.
struct StartHost {
    // The host's static methods; empty: the desktop stand-in.
    std::shared_ptr<eng::HostCallService> calls;
    // The host keeps its process between runs (a phone, a Java VM): what it wrote into the
    // shared game state before a run stays.
    bool keepsProcess = false;
    // The writable folder when the command line names none (a phone's internal storage).
    std::string dataDir;
};

// The one start of the game: the executable's main and SDL_main in the shared library take the
// same command-line words and run the same game; only the host differs. One game runs in a
// process at a time: a start while another runs is refused.
class GameStart {
  public:
    static constexpr int kAlreadyRunning = 4;
    // The process exit code: 0, 1 a scenario failed, 2 wrong words, 3 no surface,
    // kAlreadyRunning.
    static int run(int argc, char** argv, const StartHost& host = {});
};
