#pragma once

#include <string>

#include "app/GameSession.h"

// The executable's flags.
struct CommandLine {
    GameOptions game;
    bool headless = false;
    bool noGl = false;
    bool window =
        false;  // a scenario played in a window (its frames still on the scenario's clock)
    std::string scenario;
    double seconds = 0;  // headless without a scenario: how long to run (0: the default)
    bool help = false;
    bool dataDirGiven = false;  // --data-dir was on the command line
    std::string error;

    // The data folder given is made absolute. Without one, a window keeps its data in the
    // user's data folder; headless runs get a temporary one (GameSession).
    static CommandLine parse(int argc, char** argv);
    // $XDG_DATA_HOME/pancake, else $HOME/.local/share/pancake; empty when neither is usable.
    static std::string userDataDir(const char* xdgDataHome, const char* home);
    static const char* usage();
};
