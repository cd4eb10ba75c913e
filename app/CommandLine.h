#pragma once

#include <string>

#include "app/GameSession.h"

// The executable's flags.
struct CommandLine {
    GameOptions game;
    bool headless = false;
    bool noGl = false;
    std::string scenario;
    double seconds = 0;  // headless without a scenario: how long to run (0: the default)
    bool help = false;
    std::string error;

    static CommandLine parse(int argc, char** argv);
    static const char* usage();
};
